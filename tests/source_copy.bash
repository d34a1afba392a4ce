# copy_sources DEST: the source tree's files as a checkout holds them, without its build
# folders: in a git checkout the files git knows (tracked, or new and not ignored), else every
# file but the build folders and .git. Source it with SOURCE set to the top of the tree.
copy_sources() {
  local dest=$1
  mkdir -p "$dest" || return 1
  if command -v git >/dev/null 2>&1 &&
      [ "$(git -C "$SOURCE" rev-parse --show-toplevel 2>/dev/null)" = "$SOURCE" ]; then
    # A file deleted but not yet committed is not there to copy.
    (cd "$SOURCE" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
      tar --null -T - -cf -) | tar -C "$dest" -xf -
  else
    tar -C "$SOURCE" --exclude='./build*' --exclude=./.git --exclude=node_modules -cf - . |
      tar -C "$dest" -xf -
  fi
}
