# The Debian package of the Linux build (cpack -G DEB, run by scripts/package.sh): what `cmake --install`
# puts in place under /usr, the programs stripped, with dependencies on the Debian packages of the
# libraries they link (Qt's runtime packages among them) found by dpkg-shlibdeps. The desktop entry,
# file type and icon are picked up by the triggers of the desktop and MIME databases.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velt-ab-rio)
set(CPACK_PACKAGE_VENDOR Morvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration and diagnostic tool for the VELT-AB-RIO adapter module")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop program VeltAbRioCfgAdpt lays out the Remote I/O racks and block-transfer modules that
the VELT-AB-RIO adapter module joins to a ControlLogix controller, maps them into the scheduled blocks,
downloads the configuration to the module and uploads it back. With it come the monitor programs
VeltDiagMonAdpt and VeltBtMonAdpt, the command-line tool veltcfg and the module simulator
velt-module-sim.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Morvane")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a font the windows show no text.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
