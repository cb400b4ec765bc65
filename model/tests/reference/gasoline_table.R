#!/usr/bin/Rscript
# Writes R's "gasoline" data set (package pls, shipped with the Debian
# package r-cran-pls: Kalivas, Chemometrics and Intelligent Laboratory
# Systems 37 (1997); NIR spectra of 60 gasoline samples at 401 wavelengths
# from 900 to 1700 nm, with their octane numbers) as
# model/tests/data/gasoline.csv: a header line (octane, then the
# wavelengths), then one sample a line, octane first.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
out <- file.path(here, "..", "data", "gasoline.csv")
suppressMessages(library(pls))
data(gasoline)
table <- data.frame(octane = gasoline$octane, unclass(gasoline$NIR), check.names = FALSE)
write.csv(table, out, row.names = FALSE, quote = FALSE)
