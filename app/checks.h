#pragma once
// Checks of what the command line asks for, before the game starts.
#include <CLI/CLI.hpp>
#include <string>

#include "app/options.h"

/// A finite decimal number within [lo, hi] (NaN and infinities are refused).
CLI::Validator FiniteNumber(double lo, double hi);
/// A whole decimal number within [lo, hi] (no overflow, no exponent).
CLI::Validator WholeNumber(long long lo, long long hi);

/// The option ("--log", "--record", ...) whose output file is the progress store file at
/// `storePath` or one of its journals, or empty when none is.
std::string OutputThatIsTheStore(const Options& o, const std::string& storePath);
