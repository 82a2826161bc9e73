// The config tables (level, challenge level and gun skin records) from any text, completed as at
// start-up, and the id lists that progress is stored in ("3;5;", "1001,1005,").
#include "Config/CommonFunction.h"
#include "Config/ConfigLoadTool.h"
#include "FuzzTarget.h"

namespace {

template <typename Table>
void ParseAndComplete(std::string_view text) {
    Table table;
    if (Assets::Config::ConfigLoadTool::ParseTable(text, "Config/Fuzz", table)) {
        table.DeserializeDataMember();
        for (const auto* record : table.GetDataList()) (void)table.GetData(record->Key());
    }
}

}  // namespace

WASH_FUZZ_TARGET(ConfigTables) {
    SilenceLog();
    const std::string_view text = AsText(data, size);
    ParseAndComplete<Assets::Config::LevelDataConfig>(text);
    ParseAndComplete<Assets::Config::ChaLvDataConfig>(text);
    ParseAndComplete<Assets::Config::GunSkinDataConfig>(text);
    namespace CommonFunction = Assets::Config::CommonFunction;
    for (char separator : {';', ','}) {
        (void)CommonFunction::ToStringList(text, separator);
        (void)CommonFunction::ToUintList(text, separator);
    }
    (void)CommonFunction::RemoveCloneStr(text);
    return 0;
}
