#!/usr/bin/Rscript
# Extracts a small NIR fixture from the "gasoline" data set of the R package
# pls (Debian package r-cran-pls, version 2.8-1): the first 20 spectra at
# every fourth wavelength (101 variables, 900 to 1700 nm).
# Needs the Debian package r-cran-pls (not needed by the build or the tests).
# Run from spectral/tests:  reference/extract_gasoline.R
library(pls)
data(gasoline)
X <- unclass(gasoline$NIR)
sel <- seq(1, ncol(X), by = 4)
Y <- X[1:20, sel]
colnames(Y) <- colnames(X)[sel]
write.csv(Y, "data/gasoline_nir.csv", quote = FALSE, row.names = FALSE)
