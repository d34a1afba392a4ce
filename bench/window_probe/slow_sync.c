/* A slow disk for the window's benchmarks, loaded with LD_PRELOAD: fdatasync and fsync each
 * take SLOW_SYNC_MS more milliseconds (400 when unset), as on an SD card or a busy laptop's
 * disk, then sync as they would. Each sync adds a byte to the file SLOW_SYNC_LOG names (when
 * set), so that a measurement can tell that the syncs it slowed did happen. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static void Slow(void) {
  const char* ms = getenv("SLOW_SYNC_MS");
  const long wait = ms != NULL ? atol(ms) : 400;
  struct timespec left = {wait / 1000, (wait % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0) {
  }
  const char* log = getenv("SLOW_SYNC_LOG");
  if (log != NULL) {
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      (void)!write(fd, "s", 1);
      close(fd);
    }
  }
}

static int (*real_fdatasync)(int);
static int (*real_fsync)(int);

__attribute__((constructor)) static void Find(void) {
  real_fdatasync = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  real_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
}

int fdatasync(int fd) {
  Slow();
  return real_fdatasync(fd);
}

int fsync(int fd) {
  Slow();
  return real_fsync(fd);
}
