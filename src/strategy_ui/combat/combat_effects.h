#pragma once
// The messages of an animated battle report, queued by the resolution and played one by one by
// the combat dialog. A record stays small and fixed; its three texts live beside it in the queue.
#include <cstdint>
#include <deque>
#include <string>

struct CombatUnit;
struct CombatInst;

enum TEffectKind : int32_t {
    EffectAttack = 0,
    EffectHit = 1,
    EffectDestroyed = 2, // also an airborne landing
    EffectRidersLost = 3,
    EffectAirborneNotice = 4,
    EffectBreakdown = 5,
};

struct TEffect {
    int32_t Panel;     // combat panel of the label; -1 none
    int32_t Kind;      // TEffectKind
    CombatUnit* Butai; // unit hit / destroyed / carrier; the attacker for an installation hit
    CombatInst* Inst;  // installation hit, else none
    int32_t TextId;    // the texts of this record in its queue
    int32_t Sound;     // sound effect number, 0 none
    int32_t Damage;    // strength or hit points removed by a hit
    int32_t Domains;   // attacker class * 256 + target class for a hit; -1 for an attack
    uint8_t Destroyed; // playing it marks Butai as wrecked
    uint8_t NoEffect;  // a hit of damage 0 that cannot hurt morale
    uint8_t Pad[2];
};
static_assert(sizeof(TEffect) == 48, "the report record keeps its size");

struct TEffectTexts {
    std::string Text; // format with up to two "%s", or a finished text
    std::string Arg1, Arg2;
};

// First in, first out; a record is dropped (with its texts) when it is played.
class TEffectQueue {
  public:
    // Returns the queued record so the caller may fill its remaining fields.
    TEffect& Push(int32_t kind, int32_t panel, CombatUnit* butai, TEffectTexts texts);
    bool Empty() const { return effects_.empty(); }
    int32_t Count() const { return static_cast<int32_t>(effects_.size()); }
    const TEffect& Front() const { return effects_.front(); }
    const TEffectTexts& FrontTexts() const { return texts_.front(); }
    const TEffect& At(int32_t i) const { return effects_.at(static_cast<std::size_t>(i)); }
    const TEffectTexts& TextsAt(int32_t i) const { return texts_.at(static_cast<std::size_t>(i)); }
    void Pop();
    void Clear();

  private:
    std::deque<TEffect> effects_;
    std::deque<TEffectTexts> texts_;
    int32_t nextId_ = 0;
};

// The line a played record adds to the report: each "%s" takes the next argument, "%%" is a
// percent sign, any other text is copied as it is. Data never reaches a printf-style formatter.
std::string EffectLine(const TEffectTexts& texts);
