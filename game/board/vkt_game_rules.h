/*
 * Gathers what depends on the game mode behind one interface of yes-or-no questions and a group
 * size. RELAX, LOGIC and QUEST answer them for play, while a common editor base gives quiet
 * defaults that the three editor sets override where they differ. Most answers are constants; the
 * goal and end tests that need the board read the field passed in. A set comes from
 * VKTGameRules_Choose by mode and editor flag, and needs no setup or reset.
 */
#pragma once

class VKTGameField;

// What differs between the modes and the level editor. The rule sets hold no
// data; the goal and end tests look at the board they are asked about.
class VKTGameRules {
public:
    virtual ~VKTGameRules() = default;
    virtual bool CanDrag() const = 0;
    virtual bool AcceptAnySlide() const = 0;
    virtual bool HasBonuses() const = 0;
    // VKTGameField::ApplyLevel asks this: when true, the cells of a loaded level start empty
    // whatever kinds the file gives them.
    virtual bool ClearItemsOnLoad() const = 0;
    virtual bool RefillFromTop() const = 0;
    virtual bool RemoveChainGroups() const = 0;
    virtual int GetMinGroupSize() const = 0;
    virtual bool ItemsFall() const = 0;
    virtual bool IsLevelComplete(const VKTGameField& field) const = 0;
    // The field is not const, unlike in the goal test, as QUEST answers by running FindMoves on
    // it.
    virtual bool IsOutOfMoves(VKTGameField& field) const = 0;
};

class VKTGameRulesRelax : public VKTGameRules {
public:
    bool CanDrag() const override { return true; }
    bool AcceptAnySlide() const override { return false; }
    bool HasBonuses() const override { return true; }
    bool ClearItemsOnLoad() const override { return true; }
    bool RefillFromTop() const override { return true; }
    bool RemoveChainGroups() const override { return true; }
    int GetMinGroupSize() const override { return 3; }
    bool ItemsFall() const override { return true; }
    bool IsLevelComplete(const VKTGameField& field) const override;
    bool IsOutOfMoves(VKTGameField&) const override { return false; }
};

// Says yes to any slide and no to refilling, falling and chain groups, the reverse of RELAX and
// QUEST; its goal is an exact layout rather than cleared ice.
class VKTGameRulesLogic : public VKTGameRules {
public:
    bool CanDrag() const override { return true; }
    bool AcceptAnySlide() const override { return true; }
    bool HasBonuses() const override { return false; }
    bool ClearItemsOnLoad() const override { return false; }
    bool RefillFromTop() const override { return false; }
    bool RemoveChainGroups() const override { return false; }
    int GetMinGroupSize() const override { return 3; }
    bool ItemsFall() const override { return false; }
    bool IsLevelComplete(const VKTGameField& field) const override;
    bool IsOutOfMoves(VKTGameField&) const override { return false; }
};

// Answers like RELAX except in two points: a loaded level keeps its crystals, and the game can be
// lost.
class VKTGameRulesQuest : public VKTGameRules {
public:
    bool CanDrag() const override { return true; }
    bool AcceptAnySlide() const override { return false; }
    bool HasBonuses() const override { return true; }
    bool ClearItemsOnLoad() const override { return false; }
    bool RefillFromTop() const override { return true; }
    bool RemoveChainGroups() const override { return true; }
    int GetMinGroupSize() const override { return 3; }
    bool ItemsFall() const override { return true; }
    bool IsLevelComplete(const VKTGameField& field) const override;
    bool IsOutOfMoves(VKTGameField& field) const override;
};

// The editor rule sets never end a level and never move crystals by themselves.
class VKTGameRulesEditor : public VKTGameRules {
public:
    // CanDrag is left unanswered in this class, so it stays abstract and each editor set has to
    // decide it.
    bool AcceptAnySlide() const override { return false; }
    bool HasBonuses() const override { return false; }
    bool ClearItemsOnLoad() const override { return false; }
    bool RefillFromTop() const override { return false; }
    bool RemoveChainGroups() const override { return false; }
    int GetMinGroupSize() const override { return 2; }
    bool ItemsFall() const override { return false; }
    bool IsLevelComplete(const VKTGameField&) const override { return false; }
    bool IsOutOfMoves(VKTGameField&) const override { return false; }
};

class VKTGameRulesRelaxEditor : public VKTGameRulesEditor {
public:
    bool CanDrag() const override { return false; }
    // Same answer as in RELAX play, so a loaded level shows empty cells in the editor too.
    bool ClearItemsOnLoad() const override { return true; }
};

class VKTGameRulesLogicEditor : public VKTGameRulesEditor {
public:
    bool CanDrag() const override { return true; }
    bool AcceptAnySlide() const override { return true; }
};

class VKTGameRulesQuestEditor : public VKTGameRulesEditor {
public:
    bool CanDrag() const override { return false; }
};

// The rule set of a VKTGameMode, for play or for the level editor; null for
// any other mode. The six instances live for the whole run.
const VKTGameRules* VKTGameRules_Choose(int mode, int bEditor);
