# A Debian package of what `cmake --install` puts under the prefix:
#   cmake --build build --target ozmira && (cd build && cpack -G DEB)
# gives build/ozmira_VERSION_ARCH.deb, installed with
#   sudo apt-get install ./build/ozmira_VERSION_ARCH.deb
# The package holds the install rules' files under /usr, stripped. Its
# dependencies are computed by dpkg-shlibdeps (dpkg-dev) from the libraries
# the program and its own libraries link; those own libraries lie in
# lib/ozmira/, found through the program's run path, so dpkg-shlibdeps is
# told where they are and takes them as the package's own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ozmira)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multivariate analysis of measured data (PCA, PLS, OPLS)")
set(CPACK_PACKAGE_DESCRIPTION
    "Ozmira imports tables of measured data into projects, builds worksets and fits PCA, PLS, OPLS and O2PLS models with cross-validation, shows their results as plots and lists, predicts new data and writes HTML reports. Templates re-run an analysis on new data, the command line runs it unattended, and other programs drive it over D-Bus.")
set(OZ_PACKAGE_MAINTAINER "Ozmira maintainers <maintainers@ozmira.invalid>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${OZ_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OZ_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# With DESTDIR (below) the install itself runs with this prefix.
set(CPACK_INSTALL_PREFIX /usr)
# The install goes to a staging folder through DESTDIR, as any staged
# install: the desktop's caches are then left to the packages that own them
# (shared-mime-info, desktop-file-utils and the icon cache refresh
# themselves through their dpkg triggers when this package's files land).
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's own libraries, as built (the installed ones are the same
# files with another run path).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
# What the program runs but does not link: the desktop's file opener for
# reports and mail, the MIME database that knows its project files.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, desktop-file-utils")
include(CPack)
