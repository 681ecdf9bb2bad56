# The Debian package of the real programs (cpack -G DEB in the build folder).
# Library dependencies are computed from the binaries; the services the
# programs talk to at run time are named here. No maintainer scripts: the
# package writes nothing outside its own files, and its removal leaves each
# user's keyring item and settings alone.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME calmora-pro)
set(CPACK_PACKAGE_VENDOR "quorvel")
set(CPACK_PACKAGE_VERSION 1.4.2)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeps the built-in speaker silent on shared computers")
set(CPACK_PACKAGE_DESCRIPTION
    "Calmora pro keeps the built-in speaker of a shared computer muted while headphones keep working.\n"
    "An administrator sets a password and automatic start; quitting, changing the settings or\n"
    "restoring the speaker needs the password, and a watchdog helper relaunches the program\n"
    "when it is killed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Calmora pro maintainers <maintainers@calmora-pro.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gnome-keyring | keepassxc, xdg-utils, pulseaudio | pipewire-pulse, default-dbus-session-bus | dbus-session-bus")
include(CPack)
