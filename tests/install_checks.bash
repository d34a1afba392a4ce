# The checks of an installed tree (tests/install_tree.sh: cmake --install; tests/package.sh: the
# Debian package's files). Source it after window_lib.bash; then check_install_tree USR VERSION.

# Runs "$@" (an install or cpack from the build folder) and puts back the build folder's
# install_manifest.txt, which both overwrite: it is the record of the user's own install, read
# to uninstall. A lock keeps the tests that do this from overlapping.
keeping_install_manifest() {
  local manifest=$BUILD/install_manifest.txt lock status
  exec {lock}>"$BUILD/.install-manifest.lock"
  flock "$lock"
  rm -f "$WORK/manifest.saved"
  [ -f "$manifest" ] && cp -p "$manifest" "$WORK/manifest.saved"
  "$@"
  status=$?
  if [ -f "$WORK/manifest.saved" ]; then mv -f "$WORK/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
  flock -u "$lock"
  exec {lock}>&-
  return $status
}

# Sizes of the hicolor theme that must be there; others may be too.
REQUIRED_ICON_SIZES=(16 24 32 48 64 128 256)

check_install_tree() {
  local usr=$1 version=$2
  local desktop=$usr/share/applications/tile9.desktop
  local metainfo=$usr/share/metainfo/tile9.metainfo.xml
  local manpage=$usr/share/man/man6/tile9.6.gz
  local replay_page=$usr/share/man/man1/tile9-replay.1.gz
  local japanese_page=$usr/share/man/ja/man6/tile9.6.gz

  local file
  for file in bin/tile9 bin/tile9-replay; do
    [ -x "$usr/$file" ] || fail "$file is not installed as a program"
  done
  for file in share/applications/tile9.desktop share/metainfo/tile9.metainfo.xml \
              share/man/man6/tile9.6.gz share/man/man1/tile9-replay.1.gz share/man/ja/man6/tile9.6.gz \
              share/doc/tile9/README.md share/doc/tile9/LICENSE share/doc/tile9/FONT-NOTICE \
              share/doc/tile9/copyright share/doc/tile9/changelog.gz; do
    [ -f "$usr/$file" ] || fail "$file is not installed"
  done
  # A program for users: no headers, libraries or build leftovers.
  local extra
  extra=$(find "$usr" \( -path "$usr/include*" -o -name '*.a' -o -name '*.so*' -o -name '*.cmake' \) -print)
  [ -z "$extra" ] || fail "development files installed: $extra"

  # The desktop entry: valid (hints allowed: Education and Game are both main categories on
  # purpose), starting the installed program with the installed icon.
  desktop-file-validate "$desktop" >"$WORK/desktop.out" 2>&1 || { cat "$WORK/desktop.out"; fail "desktop-file-validate failed"; }
  grep -E "error|warning" "$WORK/desktop.out" && fail "desktop-file-validate complains"
  entry() { sed -n "s/^$1=//p" "$desktop"; }
  [ "$(entry Exec)" = "tile9" ] || fail "the desktop entry starts '$(entry Exec)', not tile9"
  [ "$(entry Icon)" = "tile9" ] || fail "the desktop entry's icon is '$(entry Icon)', not tile9"
  [ "$(entry 'Name\[ja\]')" = "タイルで　ひきざん" ] || fail "the Japanese name is '$(entry 'Name\[ja\]')'"
  local key
  for key in Name Comment 'Comment\[ja\]' Keywords 'Keywords\[ja\]'; do
    [ -n "$(entry "$key")" ] || fail "the desktop entry has no $key"
  done
  local category
  for category in Education Game; do
    entry Categories | tr ';' '\n' | grep -qx "$category" ||
      fail "the desktop entry is not in the category $category"
  done

  # The metainfo: valid without the network. Its id is the plain program name, which is not
  # in reverse-DNS form: that one finding is lowered to a hint, every other finding fails.
  appstreamcli validate --no-net --pedantic --override=cid-desktopapp-is-not-rdns=info \
    "$metainfo" >"$WORK/appstream.out" 2>&1 || { cat "$WORK/appstream.out"; fail "appstreamcli validate failed"; }
  grep -q "<launchable type=\"desktop-id\">tile9.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch tile9.desktop"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
  # Its screenshots are the README's pictures, in the README's order.
  local want got
  want=$(grep -o '](docs/[a-z-]*\.png)' "$usr/share/doc/tile9/README.md" | sed 's/^](docs\///; s/)$//')
  got=$(grep -o '<image[^>]*>[^<]*</image>' "$metainfo" | sed 's/<\/image>$//; s/.*\///')
  [ -n "$want" ] && [ "$want" = "$got" ] ||
    fail "metainfo screenshots '$(echo $got)', the README's pictures '$(echo $want)'"
  local picture
  for picture in $want; do
    [ -f "$usr/share/doc/tile9/docs/$picture" ] || fail "the README's picture $picture is not installed"
  done

  # The icons: every required size, each PNG as large as its folder says, drawn in the
  # screen's colours with the tiles' light blue and white outline in it.
  local size icon dims colours
  for size in "${REQUIRED_ICON_SIZES[@]}"; do
    [ -f "$usr/share/icons/hicolor/${size}x${size}/apps/tile9.png" ] || fail "no ${size}x${size} icon"
  done
  for icon in "$usr"/share/icons/hicolor/*/apps/tile9.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    dims=$(identify -format '%wx%h' "$icon") || fail "cannot read the icon $icon"
    [ "$dims" = "$size" ] || fail "the $size icon is $dims"
    colours=$(convert "$icon" -format %c histogram:info: | grep -o '#[0-9A-F]\{8\}' | sort -u)
    grep -qx '#8080FFFF' <<<"$colours" || fail "the $size icon has no tile colour"
    grep -qx '#FFFFFFFF' <<<"$colours" || fail "the $size icon has no tile outline"
    grep -vx -e '#......00' -e '#000000FF' -e '#C0C0C0FF' -e '#FFFFFFFF' -e '#8080FFFF' \
      <<<"$colours" && fail "the $size icon has colours other than the screen's"
  done

  # The man pages (tile9's in English and in Japanese): format without a warning, name the
  # version, describe --version, have a NAME line that whatis and apropos can read, and name
  # the installed README.
  local page name
  for page in "$manpage" "$japanese_page" "$replay_page"; do
    name=$(basename "$page" | sed 's/\..*//')
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$WORK/man.out" 2>"$WORK/man.err" ||
      fail "man -l $name failed: $(cat "$WORK/man.err")"
    [ ! -s "$WORK/man.err" ] || { cat "$WORK/man.err"; fail "man -l $name warns"; }
    grep -q "tile9 $version" "$WORK/man.out" || fail "the man page of $name does not name version $version"
    grep -q -- "--version" "$WORK/man.out" || fail "the man page of $name does not describe --version"
    lexgrog "$page" | grep -q "\"$name - " || fail "the man page's NAME line is not readable: $(lexgrog "$page")"
    zcat "$page" | grep -qF "/usr/share/doc/tile9/README.md" ||
      fail "the man page of $name does not name the installed README"
  done
  # The English page names the program as the English desktop does, beside its Japanese name.
  lexgrog "$manpage" | grep -qF "$(entry Name)" ||
    fail "the English man page's NAME line lacks the name '$(entry Name)': $(lexgrog "$manpage")"

  # The changelog is in Debian's form, its newest entry this version.
  zcat "$usr/share/doc/tile9/changelog.gz" | head -n1 | grep -q "^tile9 ($version) " ||
    fail "the changelog's first entry is not tile9 $version: $(zcat "$usr/share/doc/tile9/changelog.gz" | head -n1)"
}
