/*
 * Defines the packed rows that hold areas, factions, installations, weapon types and units as
 * plain bytes. Rows refer to one another by name or by index and hold no pointers, so a row read
 * back from a file needs no address repaired. WorldTables keeps the first four in arrays and finds
 * them through their Name field, while a unit's row is the Rec part of a larger object. Several
 * limits below size fields inside the rows, so changing one changes the stored format as well as
 * the capacity.
 */
#pragma once
// The fixed-size rows of the world tables and the unit record. They are written into save
// files byte for byte, so every field sits at its stored offset (checked below).
#include "world/fixed_string.h"

#include <cstddef>
#include <cstdint>

// No row field uses MaxAreas, MaxInstTypes or MaxArms. MaxCamps also sizes TCampRec.Relation, and
// the limits from MaxProducts down size fields too.
constexpr int MaxAreas = 110;
constexpr int MaxCamps = 50;
constexpr int MaxInstTypes = 30;
constexpr int MaxArms = 500;
constexpr int MaxProducts = 101;
constexpr int MaxConnections = 12;
constexpr int SlotCount = 5;
constexpr int RouteLength = 100;
constexpr int RequestSlotCount = 32;

#pragma pack(push, 1)

// Twelve bytes; the 12 arrows of an area fill offsets 1132 to 1275.
struct TAreaArrow {
    int32_t X;
    int32_t Dir; // 1..9 laid out like a numeric keypad
    int32_t Y;
};

struct TPoint32 {
    int32_t X;
    int32_t Y;
};

// Packing to 1 puts no gaps between fields, so the padding is written out: seven names of 33 bytes
// end at 231, and Pad231 brings SeaLink to 232. The number in a Pad or Reserved name is its byte
// offset in the row, here and in the rows below.
struct TAreaRec {
    TName32 Name;
    TName32 OwnerName;
    TName32 SlotSpec[SlotCount];
    uint8_t Pad231;
    int32_t SeaLink;
    int32_t IslandLinks;
    int32_t SeaNeighbours;
    TName32 ConnName[MaxConnections];
    int32_t ConnIndex[MaxConnections];
    int32_t LinkValue[MaxConnections];
    TName32 LandConn[MaxConnections];
    TAreaArrow Arrow[MaxConnections];
    uint8_t Reserved1276[96];
    int32_t Reserved1372;
    TPoint32 Anchor;
    TPoint32 MiniAnchor;
    TPoint32 PortMark;
    int32_t Reserved1400[2];
    int32_t OwnerId;
    int32_t ColdWave;
    int32_t DefenceBonus;
    int32_t ProductDouble;
    uint8_t Reserved1424[60];
};

struct TRequestSlot {
    int32_t Value; // -1 marks a free slot
    int32_t Param;
};

struct TCampRec {
    int32_t Id;
    TName32 Name;
    uint8_t Pad37[3];
    int32_t Status;
    int32_t Money;
    int32_t Indus;
    int32_t Devel;
    int32_t ThreatReserve;
    int32_t InvadeMargin;
    int32_t FundsWeight;
    int32_t IndusWeight;
    int32_t DevelWeight;
    // Red is the lowest byte, so 0x000000FF is full red.
    int32_t Color; // 0x00BBGGRR
    int32_t Doumei;
    int32_t Fusen;
    // Names of weapon types. An entry is free when it is empty or "-1", and DelProduct can leave
    // "-1" between two products, so a reader must skip free entries and not stop at the first.
    TName32 Products[MaxProducts];
    TName32 Capital;
    uint8_t Pad3454[2];
    int32_t Relation[MaxCamps];
    uint8_t Alarm;
    uint8_t Pad3657[3];
    int32_t AlarmValue;
    // RequestCarrierAircraft copies these out, adds to the copy and writes all of it back, so a
    // change made to the row in between would be lost.
    TRequestSlot RequestSlots[RequestSlotCount];
    uint8_t Reserved3920[64];
};

// The type row of an installation; each installation carries its own copy with its runtime
// fields (site name, activity, hit points, build state, place, owner).
struct TInstRec {
    int32_t Reserved0;
    TName32 Name;
    TName32 SiteName;
    uint8_t Pad70[2];
    int32_t FundsIncome;
    int32_t IndusIncome;
    int32_t DevelIncome;
    int32_t Capacity;
    int32_t Defence;
    int32_t Features;
    int32_t Flags;
    int32_t Category;
    int32_t Reserved104;
    int32_t FundsCost;
    int32_t IndusCost;
    int32_t BuildTurns;
    TName32 UpgradeFrom;
    TName32 Remark;
    TName32 UpgradeTo[5];
    uint8_t Pad351;
    int32_t Reserved352;
    // A short string takes one byte more than its length limit: 41 here, from 356 to 396, and
    // Pad397 fills up to 400.
    TShortString<40> Caption;
    uint8_t Pad397[3];
    int32_t OnlyCamp;
    int32_t Activity;
    uint8_t Captured;
    uint8_t Pad409[3];
    int32_t HP;
    int32_t MaxHP;
    int32_t Reserved420;
    int32_t Reserved424;
    int32_t UpgradeTarget;
    int32_t Countdown;
    int32_t AreaIndex;
    int32_t SlotIndex;
    TName32 OwnerName;
    uint8_t Reserved477[67];
};

struct TArmsRec {
    int32_t Index;
    TName32 Name;
    TShortString<15> ShortName;
    uint8_t Pad53[3];
    int32_t Domain;
    // The letter's place in KindLetters, 0 to 20, and also the index for KindNames: 8 is 装 there
    // and 戦車 here.
    int32_t Kind;
    TName32 OwnerCamp;
    TName32 Icon;
    uint8_t Pad130[2];
    int32_t DevCost;
    int32_t ProdFunds;
    int32_t ProdIndus;
    // Compared directly with AreaDist when units are sent off, so both must use the same unit of
    // distance.
    int32_t Range;
    int32_t Defence;
    int32_t Evasion;
    int32_t ProdTurns;
    int32_t DevTurns;
    // KindScore reads entries 0, 1, 3 and 4 and leaves out 2.
    int32_t Atk[5];
    int32_t Number;
    int32_t FullCount;
    TName32 Parent;
    TName32 RefitName[5];
    uint8_t Pad390[2];
    // BestOfKind accepts only the value 1.
    int32_t DevState;
    int32_t DevSlot;
    int32_t DevArea;
    int32_t DevCountdown;
    int32_t Indirect;
    uint8_t Reserved412[132];
    int32_t TreeCost;
    uint8_t Reserved548[60];
    int32_t Tier;
    int32_t CarryCapacity;
    int32_t CargoKind;
    int32_t Speed;
    int32_t Breakdown;
    int32_t FactoryNeed;
    int32_t Loadable;
};

// The saved part of a military unit.
struct TButaiRec {
    int32_t Serial;
    int32_t ArmsIndex;
    int32_t Count;
    int32_t FullCount;
    int32_t Bonus;
    uint8_t Reserved20[9];
    TName32 ReservedName; // emptied when the unit is deleted
    uint8_t Reserved62[2];
    int32_t Target;
    int32_t TargetSlot;
    TName32 Name;
    TName32 CampName;
    TName32 AreaName;
    uint8_t Pad171;
    int32_t SlotIndex;
    int32_t InstIndex;
    // Production by script sets 3 here and the turns still to go in TurnsLeft; a unit created as
    // airborne gets 6.
    int32_t State;
    int32_t TurnsLeft;
    int32_t RefitTarget;
    int32_t Reserved192;
    int32_t Reserved196;
    int32_t CarrierSerial;
    int32_t OwnArms;
    int32_t SavedCount;
    // Set to 1 for units that a script creates outright, but not for those it puts into
    // production.
    int32_t ScriptCreated;
    int32_t EnforcedArea;
    int32_t ScriptOrdered;
    int32_t Reserved224;
    int32_t Morale;
    int32_t Reserved232;
    int32_t CombatKey;
    int32_t Proto;
    uint8_t Reserved244[60];
    int32_t AIGoal;
    // 100 steps of 4 bytes, from 308 to 707; the three fields after it end the row at 720.
    int32_t Route[RouteLength];
    int32_t MovePointsUsed;
    int32_t OrderMark;
    int32_t StrikeSlot;
};

#pragma pack(pop)

// The sizes catch a change at a row's end and the offsets catch a shift inside it: one more
// product would move Capital from 3421 to 3454 and stop the build. Two neighbours of equal size,
// such as Money and Indus, can be swapped without failing a check, so their order must be kept by
// hand.
static_assert(sizeof(TAreaRec) == 1484);
static_assert(offsetof(TAreaRec, SeaLink) == 232);
static_assert(offsetof(TAreaRec, ConnName) == 244);
static_assert(offsetof(TAreaRec, ConnIndex) == 640);
static_assert(offsetof(TAreaRec, LinkValue) == 688);
static_assert(offsetof(TAreaRec, LandConn) == 736);
static_assert(offsetof(TAreaRec, Arrow) == 1132);
static_assert(offsetof(TAreaRec, Reserved1372) == 1372);
static_assert(offsetof(TAreaRec, Anchor) == 1376);
static_assert(offsetof(TAreaRec, OwnerId) == 1408);
static_assert(offsetof(TAreaRec, ProductDouble) == 1420);

static_assert(sizeof(TCampRec) == 3984);
static_assert(offsetof(TCampRec, Status) == 40);
static_assert(offsetof(TCampRec, Color) == 76);
static_assert(offsetof(TCampRec, Products) == 88);
static_assert(offsetof(TCampRec, Capital) == 3421);
static_assert(offsetof(TCampRec, Relation) == 3456);
static_assert(offsetof(TCampRec, Alarm) == 3656);
static_assert(offsetof(TCampRec, AlarmValue) == 3660);
static_assert(offsetof(TCampRec, RequestSlots) == 3664);

static_assert(sizeof(TInstRec) == 544);
static_assert(offsetof(TInstRec, SiteName) == 37);
static_assert(offsetof(TInstRec, FundsIncome) == 72);
static_assert(offsetof(TInstRec, UpgradeFrom) == 120);
static_assert(offsetof(TInstRec, UpgradeTo) == 186);
static_assert(offsetof(TInstRec, Reserved352) == 352);
static_assert(offsetof(TInstRec, Caption) == 356);
static_assert(offsetof(TInstRec, OnlyCamp) == 400);
static_assert(offsetof(TInstRec, Captured) == 408);
static_assert(offsetof(TInstRec, HP) == 412);
static_assert(offsetof(TInstRec, Reserved424) == 424);
static_assert(offsetof(TInstRec, AreaIndex) == 436);
static_assert(offsetof(TInstRec, OwnerName) == 444);

static_assert(sizeof(TArmsRec) == 636);
static_assert(offsetof(TArmsRec, ShortName) == 37);
static_assert(offsetof(TArmsRec, Domain) == 56);
static_assert(offsetof(TArmsRec, OwnerCamp) == 64);
static_assert(offsetof(TArmsRec, Icon) == 97);
static_assert(offsetof(TArmsRec, DevCost) == 132);
static_assert(offsetof(TArmsRec, Atk) == 164);
static_assert(offsetof(TArmsRec, Number) == 184);
static_assert(offsetof(TArmsRec, Parent) == 192);
static_assert(offsetof(TArmsRec, RefitName) == 225);
static_assert(offsetof(TArmsRec, DevState) == 392);
static_assert(offsetof(TArmsRec, Indirect) == 408);
static_assert(offsetof(TArmsRec, TreeCost) == 544);
static_assert(offsetof(TArmsRec, Tier) == 608);
static_assert(offsetof(TArmsRec, Loadable) == 632);

static_assert(sizeof(TButaiRec) == 720);
static_assert(offsetof(TButaiRec, ReservedName) == 29);
static_assert(offsetof(TButaiRec, Target) == 64);
static_assert(offsetof(TButaiRec, Name) == 72);
static_assert(offsetof(TButaiRec, SlotIndex) == 172);
static_assert(offsetof(TButaiRec, CarrierSerial) == 200);
static_assert(offsetof(TButaiRec, Morale) == 228);
static_assert(offsetof(TButaiRec, AIGoal) == 304);
static_assert(offsetof(TButaiRec, Route) == 308);
static_assert(offsetof(TButaiRec, StrikeSlot) == 716);
