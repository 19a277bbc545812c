#pragma once
// The check before a run (Verificacao.h) timed on the benchmark's pair: all six steps, both
// files opened as the terminal runner opens them. Only the total (wall clock and CPU) and the
// peak memory are filled in. Fails with std::runtime_error when the check finds a problem:
// the generated pair merges without one.

#include "StepTimes.h"
#include "Text.h"

TStepTimes RunCheck(const Text& originPath, const Text& destinationPath);
