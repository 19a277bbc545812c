#pragma once
// The steps of the baseline (Baseline.h), each on the run's two transactions.

#include "RawClient.h"

struct TBaselineRun {
    TFbTransaction& origin;       // read-only, for the whole run
    TFbTransaction& destination;  // the run's transaction
};

void BaselineClients(TBaselineRun& run);
void BaselineSuppliers(TBaselineRun& run);
void BaselineProducts(TBaselineRun& run);
void BaselineStockCorrection(TBaselineRun& run);
void BaselineFiscalClassCorrection(TBaselineRun& run);
void BaselineMainSupplierCorrection(TBaselineRun& run);
// The same two corrections with every look-up read once per step into memory (the stock
// correction has none: it is the same in both).
void SetBasedFiscalClassCorrection(TBaselineRun& run);
void SetBasedMainSupplierCorrection(TBaselineRun& run);

// The nine ALTER TRIGGER statements in `destination`, not committed.
void BaselineSwitchTriggers(TFbTransaction& destination, bool active);
