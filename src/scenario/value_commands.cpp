// The script's value commands: faction values read and changed with the script's operands,
// and the script flags kept in the settings file.
#include "engine/debug_log.h"
#include "engine/general_routines.h"
#include "engine/records.h"
#include "platform/arith.h"
#include "scenario/adv_mode.h"
#include "scenario/world_command_support.h"
#include "world/strategy_mode.h"

namespace {

// Keys are compared in upper case; names in the tables get the same treatment, so that a key
// that is a name matches whatever its letters' case.
bool KeyIs(const std::string& upperKey, std::string_view name) {
    return !name.empty() && upperKey == UpperAscii(name);
}

void GetCampPara(TSLGMode& slg, const XcriptFields& f) {
    const TCamp* camp = CampNamed(slg, f[2]);
    if (!camp) return;
    const TSLGWorld& w = slg.World();
    const WorldTables& t = w.Tables();
    const std::string key = UpperAscii(f[3]);
    if (key == "MONEY") StoreResult("GETCAMPPARA", f[1], camp->Row->Money);
    if (key == "CAPITAL")
        StoreResult("GETCAMPPARA", f[1], w.AreaIndexByName(camp->Row->Capital.View()));
    for (int32_t i = 0; i < t.InstTypeCount; ++i) {
        const std::string_view type = t.InstTypeRows[static_cast<std::size_t>(i)].Name.View();
        if (KeyIs(key, type))
            StoreResult("GETCAMPPARA", f[1], w.CountInstOfCamp(camp->Row->Name.View(), type));
    }
    for (int32_t i = 0; i < t.CampCount; ++i) {
        const std::string_view other = t.CampRows[static_cast<std::size_t>(i)].Name.View();
        if (KeyIs(key, other))
            StoreResult("GETCAMPPARA", f[1], w.CountBorderLinks(camp->Row->Name.View(), other));
    }
}

int32_t* CampField(TCampRec& row, const std::string& key) {
    if (key == "MONEY") return &row.Money;
    if (key == "INDUS") return &row.Indus;
    if (key == "DEVEL") return &row.Devel;
    if (key == "DOUMEI") return &row.Doumei;
    if (key == "FUSEN") return &row.Fusen;
    if (key == "COLOR") return &row.Color;
    return nullptr;
}

// The value's first character chooses how it changes the field; anything else sets it.
int32_t Apply(int32_t field, const std::string& value, TXcript& script) {
    const char op = value.empty() ? '\0' : value[0];
    const auto operand = [&] { return script.EvalOperand(value.substr(1)); };
    switch (op) {
    case '+':
        return platform::WrapAdd(field, operand());
    case '-':
        return platform::WrapSub(field, operand());
    case '*':
        return platform::WrapMul(field, operand());
    case '/': {
        const int32_t d = operand();
        if (d == 0) {
            DebugLog("SETCAMPPARA: division by 0; the value stays");
            return field;
        }
        return platform::SafeDiv(field, d);
    }
    case '&':
        return field & operand();
    case '^':
        return field ^ operand();
    default:
        return script.EvalOperand(value);
    }
}

bool ValidSysFlag(const std::string& command, int32_t n) {
    if (n >= 0 && n < SettingsRecord::kSysFlagCount) return true;
    DebugLog(command + ": no script flag " + std::to_string(n));
    return false;
}

} // namespace

void RegisterValueCommands(TAdvMode& Adv) {
    TAdvMode* adv = &Adv;
    RegisterWorldCommand(Adv, "GETCAMPPARA", GetCampPara);
    RegisterWorldCommand(Adv, "SETCAMPPARA", [adv](TSLGMode& slg, const XcriptFields& f) {
        TCamp* camp = CampNamed(slg, f[1]);
        int32_t* field = camp ? CampField(*camp->Row, UpperAscii(f[2])) : nullptr;
        if (field) *field = Apply(*field, f[3], adv->Script);
    });
    // The flags live in the settings, so reading them needs no strategy game.
    Adv.Script.RegisterOperation("GETSYSFLAG", [](TXcriptOperation& op, const XcriptFields& f) {
        const auto n = RequiredNumber("GETSYSFLAG", f[2]);
        if (n && ValidSysFlag("GETSYSFLAG", *n))
            StoreResult("GETSYSFLAG", f[1], Settings.SysFlag(*n));
        op.Done();
    });
    RegisterWorldCommand(Adv, "SETSYSFLAG", [adv](TSLGMode&, const XcriptFields& f) {
        const auto n = RequiredNumber("SETSYSFLAG", f[1]);
        if (n && ValidSysFlag("SETSYSFLAG", *n))
            Settings.SysFlag(*n) = adv->Script.EvalOperand(f[2]);
    });
}
