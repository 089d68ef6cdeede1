#pragma once
// The block board: reads the board definition, deals the colours, builds the pieces from a
// pool, turns presses and drags into pushes, decides clears, refreshes the board after every
// move, finds dead ends (a free shuffle on board 0, the revive offer on board 1), and ends,
// restarts or closes a board. A block game is board 0 and then board 1.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/block/BlockBoard.h"
#include "game/block/blockInfor.h"

namespace engine {
class Light;
class Transform;
}  // namespace engine

namespace game {

class BlockLevel;
class EnvironmentController;
class blockControl;

/// The single scene component that runs the block board.
class Block_LevelController : public engine::Component {
 public:
  const char* TypeName() const override { return "Block_LevelController"; }
  void Serialize(engine::Archive& ar) override;
  /// Known from creation on, so a start message before the first frame finds the board.
  void Awake() override;
  /// Registers the instance, the size table and the colour table.
  void Start() override;
  void OnDestroy() override;
  /// The drag handling of the frame.
  void Update() override;

  /// The board component, or nullptr.
  static Block_LevelController* Instance() { return instance; }
  static inline Block_LevelController* instance = nullptr;
  /// The colour table, index = type: six hexadecimal digits each.
  static std::vector<std::string> skinColorIDs;
  /// Drags are accepted (false while a board is built, cleared, hidden or shuffled).
  static inline bool IsCanMouse = false;

  // --- Serialised settings -----------------------------------------------------------------
  /// Board number: 0 the first board, 1 the second.
  int LevelID = 0;
  /// Editor value; not read.
  int MaxTime = 0;
  /// Template of one piece.
  std::string blockPre = "BlockPiece";
  /// Editor value; not read.
  std::string blockSkin;
  /// The scene's main light.
  engine::Light* mainLight = nullptr;
  /// The level environment set in the scene, used only while the level lifecycle has none.
  EnvironmentController* Environment = nullptr;
  /// Set to (4, 3) and (10, 12) at start; not read.
  std::vector<engine::Vector2Int> LevelSizeGroup;
  /// Parent of all pieces.
  engine::Transform* blockObjFrame = nullptr;

  // --- Board state ---------------------------------------------------------------------------
  /// Columns (x) and rows (y) of the current board.
  engine::Vector2Int LevelSize{0, 0};
  /// Granted uses of each block prop in this board: 0 tip, 1 refresh, 2 add time, 3 revive.
  std::vector<int> propUseNums;
  /// A block prop is in effect (0: the tip is shown; 3: a revive is shuffling).
  std::vector<bool> propUseIng;
  /// The current board definition.
  const BlockLevel* blockLevel = nullptr;
  /// Cars still on the board.
  int hadBlockNum = 0;
  /// The board state.
  BlockBoard blockInforArry;
  /// The colour bag of a shuffle.
  std::vector<int> TypeList;
  /// The piece pool, in creation order.
  std::vector<blockControl*> blockObjGroup;
  /// Where the finger went down, on the surface under the pieces.
  engine::Vector3 MouseDownPos{0, 0, 0};
  /// The drag axis: zero, (±1, 0, 0) or (0, 0, ±1).
  engine::Vector3 MouseMoveDir{0, 0, 0};
  /// The cars the current drag pushes.
  std::vector<blockControl*> SameColumnBlocks;
  /// The car being dragged.
  blockControl* choiceBlock = nullptr;
  /// A copy of that car's record at press time.
  blockInfor choiceInfor;
  /// Free cells in front of the pushed run.
  int MoveRoomNum = 0;

  // --- Operations ----------------------------------------------------------------------------
  /// Starts a block game at board 0 (after the stamina is paid).
  void MianStartLevel();
  /// Builds board LevelID with a random deal.
  void initLevel();
  /// Builds board LevelID with these cars instead of a random deal (tests, benchmarks).
  void initLevelWithDeal(const BlockBoard& deal);
  /// Hides the board and starts again from board 0.
  void restarLevel();
  /// Hides the board, stops the countdown and hides the block HUD (the way back to the menu).
  void closeLevel();
  /// How long the hide sequence of the cars on the board takes.
  float getBlockHideTime() const;
  /// The board is empty: the next board, or the win screen after board 1, 1 s later.
  void LevelFinsh();
  /// The tip: every clearable car glows until the next refresh.
  void Prop_ShowClearTip();
  /// Ends the tip's glow.
  void HideClearTip();
  /// One colour shuffle.
  void Prop_FreshBlock();
  /// The revive: shuffles until a clear is possible (a bounded number of times).
  void Prop_RiseFreshBlock();
  /// Shuffles the colours of the cars on the board.
  void freshRandom();
  /// Clears every car at once and refreshes the board.
  void clearMax();
  /// The clearable cars, each followed by a partner.
  std::vector<blockInfor> JudgeEsitClear() const;
  /// Centre of cell (xx, yy) in the world.
  engine::Vector3 PointToPos(int xx, int yy) const;
  /// The cell nearest to a world position.
  engine::Vector2Int PosToPoint(engine::Vector3 pos) const;
  /// The active piece whose own record has that x, y and type (the last in pool order), or
  /// nullptr.
  blockControl* GetBlockWithInfor(const blockInfor& infor) const;
  /// Rebuilds the board state from where the pieces stand, then the end and dead-end tests.
  void freshInforData();
  /// Takes a car off the board: its cell empties, the piece leaves and pays its coin.
  void ClearBlock(blockControl* block);

  /// Shuffles in a row that may run before the board counts as stuck: a revive (or the free
  /// shuffle of board 0) gives up after this many and the revive offer opens instead.
  static constexpr int kMaxReshuffles = 12;
  /// Consecutive shuffles that have not made a clear possible yet.
  int ReshufflesInARow() const { return reshuffles_; }
  /// The pieces standing on the board now (active, with an active record).
  int PiecesInPlay() const;
  /// A colour shuffle is running (drags are refused until it has ended).
  bool IsShuffling() const { return shuffling_; }

 private:
  void Build(const BlockBoard* deal);
  void Deal(const BlockBoard* deal);
  void FillPool(int count);
  blockControl* PoolPiece(int index);
  engine::Routine Appear(int generation);
  engine::Routine HideBlocks(int generation);
  void AfterBuildDelay(float delay, int generation);
  void DeadEnd();
  void Press();
  void Hold();
  void Release();
  void ClearDragState();
  void ShuffleOnce();
  void AfterShuffle(int generation);
  bool RayToSurface(engine::Vector3& point) const;
  void RestoreLight();

  int generation_ = 0;  // grows at every build, restart and close: stale timers do nothing
  int reshuffles_ = 0;
  bool shuffling_ = false;
  bool lightSaved_ = false;
  float savedIntensity_ = 1;
  engine::Vector3 savedLightEuler_{0, 0, 0};
};

}  // namespace game
