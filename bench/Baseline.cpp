/*
 * Runs the baseline's six steps between two attachments opened with the fixed login. Each step is
 * timed as one segment of the clock, and a last segment times switching the triggers back on and
 * committing.
 */
#include "Baseline.h"

#include "BaselineSteps.h"
#include "Login.h"
#include "classConversao.h"

void BaselineSwitchTriggers(TFbTransaction& destination, bool active) {
    for (const char16_t* trigger : TConversao::Triggers())
        destination.ExecuteImmediate("ALTER TRIGGER " + ToUtf8(trigger) +
                                     (active ? " ACTIVE" : " INACTIVE"));
}

TStepTimes RunBaseline(const std::string& originPath, const std::string& destinationPath,
                       TBaselineKind kind) {
    const std::string user = ToUtf8(kFixedUser), password = ToUtf8(kFixedPassword);
    TFbAttachment origin(originPath, user, password);
    TFbAttachment destination(destinationPath, user, password);
    TFbTransaction originTr(origin, true);
    TFbTransaction destinationTr(destination, false);

    TSegmentClock clock;
    // The switch-off is committed on its own and the transaction restarted. An error in a step
    // then leaves the triggers off but undoes every step.
    BaselineSwitchTriggers(destinationTr, false);
    destinationTr.Commit();
    destinationTr.Start();

    TBaselineRun run{originTr, destinationTr};
    void (*const steps[])(TBaselineRun&) = {
        BaselineClients,
        BaselineSuppliers,
        BaselineProducts,
        BaselineStockCorrection,
        kind == TBaselineKind::SetBased ? SetBasedFiscalClassCorrection
                                        : BaselineFiscalClassCorrection,
        kind == TBaselineKind::SetBased ? SetBasedMainSupplierCorrection
                                        : BaselineMainSupplierCorrection,
    };
    size_t segment = 0;
    for (auto step : steps) {
        step(run);
        // Segment k closes after step k (0 to 5). The final Mark(segment) below, with segment at
        // 6, covers the switch-on and the commit.
        clock.Mark(segment++);
    }
    BaselineSwitchTriggers(destinationTr, true);
    destinationTr.Commit();
    clock.Mark(segment);
    clock.Finish();
    return clock.Times();
}
