#!/usr/bin/Rscript
# Writes R's "USArrests" data set (package datasets, shipped with the Debian
# package r-base-core: McNeil, Interactive Data Analysis, 1977; violent crime
# rates per 100,000 residents in the 50 US states in 1973) as
# model/tests/data/usarrests.csv: a header line, then one state a line.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
out <- file.path(here, "..", "data", "usarrests.csv")
write.csv(USArrests, out, quote = TRUE)
