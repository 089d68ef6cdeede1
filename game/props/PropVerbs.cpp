// The driver's view of the level's props: what each prop has left, what its next use gives, and
// which offers of the HUD are open.

#include "engine/core/DriverRegistry.h"
#include "game/data/DataManager.h"
#include "game/flow/GameState.h"
#include "game/props/GameStatesUI.h"
#include "game/props/PropManager.h"

namespace game {
namespace {

// Answers one driver query with a snapshot of the props. The handler walks the data store's prop
// records in index order, turns each into a JSON row, and then adds the pending charges from the
// game state. The HUD and the prop manager supply the offer flags and the removal count when they
// exist; only the data store is required.
REGISTER_DRIVER_VERB("props",
                     "the level's five prop records (index, CurUseTimes, MaxUseTimes, IsActive, next amount and band), "
                     "the open HUD offers, the pending shorten and see-through charges and the cars marked for removal",
                     engine::DriverArgSpec(), [](const engine::DriverArgs& a, engine::Runtime&) {
                       DataManager* data = DataManager::Instance();
                       if (!data) return a.Fail("no data store in this scene");
                       // May be null. The offer and button flags then read false through the `hud
                       // &&` tests, and the verb still succeeds.
                       GameStatesUI* hud = GameStatesUI::Instance();
                       engine::Json list = engine::Json::array();
                       for (int i = 0; i < DataManager::kPropCount; ++i) {
                         const PropInfor& p = data->PropInfors[static_cast<size_t>(i)];
                         engine::Json row = {{"index", i},
                                             {"CurUseTimes", p.CurUseTimes},
                                             {"MaxUseTimes", p.MaxUseTimes},
                                             {"IsActive", p.IsActive},
                                             {"offerOpen", hud && hud->IsShowOffer(i)}};
                         // CurUseTimes doubles as the index of the next entry in the Count table,
                         // so a record without a table or with its last entry used has no next
                         // amount. With three entries, 2 still reads the last one and 3 goes to
                         // the else branch.
                         if (p.Count && p.CurUseTimes >= 0 && static_cast<size_t>(p.CurUseTimes) < p.Count->size()) {
                           const propTap& tap = (*p.Count)[static_cast<size_t>(p.CurUseTimes)];
                           row["next"] = tap.getCount(-1);
                           row["band"] = tap.getCountRange(-1);
                         } else {
                           // Explicit nulls keep both keys in every row, so a reader can tell
                           // "nothing left" from an amount of 0.
                           row["next"] = nullptr;
                           row["band"] = nullptr;
                         }
                         list.push_back(row);
                       }
                       PropManager* pm = PropManager::Instance();
                       return engine::DriverOk({{"props", list},
                                                {"IsReduceCar", GameState::IsReduceCar},
                                                {"IsHyaline", GameState::IsHyaline},
                                                {"propButtonsShown", hud && hud->IsShowPropButton()},
                                                {"markedForRemoval", pm ? pm->MarkedCount() : 0}});
                     });

}  // namespace
}  // namespace game
