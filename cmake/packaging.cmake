# Desktop entry, icon and the Debian package.
