/*
 * Runs a press so that meeting a damaged page of the record database leaves the screen as it was.
 * Before the press it takes the count of damaged pages met, the search set and the weighing on
 * screen. A damage failure, or a count that grew, puts those back and tells the user once.
 */
#include "records/damage_guard.h"

#include "app/form1.h"
#include "platform/dialogs.h"
#include "records/open_database.h"

namespace wb {

void DamageGuard::run(const std::function<void()>& press) {
    const std::shared_ptr<Database> db = f.dbRecords;
    if (!db) {
        press();
        return;
    }
    const std::uint64_t metBefore = db->damagedPagesMet();
    // Cleared for each press, so only a worksheet kept by this press is put back.
    kept_ = false;
    std::shared_ptr<Recordset> found = f.rsFound;
    std::optional<StoredWeighing> shown = f.weighingOnScreen;
    bool damaged = false;
    try {
        press();
    } catch (const RuntimeError& e) {
        // A failure that met no damaged page goes on to the caller unchanged.
        if (e.number() != dberr::kDamaged && db->damagedPagesMet() == metBefore) throw;
        damaged = true;
    }
    if (!damaged && db->damagedPagesMet() == metBefore) return;
    // A press that did not keep the worksheet did not change it.
    if (kept_) before_.putBack(f);
    f.rsFound = std::move(found);
    f.weighingOnScreen = std::move(shown);
    f.setMousePointer(pointer::kDefault);
    f.services.dialogs->MsgBox(kPressOkToContinue, msgbox::kOkOnly | msgbox::kInformation,
                               databaseProblemTitle(dberr::kDamaged, db->path()));
}

void DamageGuard::keepWorksheet() {
    before_.takeBeforeClearing(f);
    kept_ = true;
}

}  // namespace wb
