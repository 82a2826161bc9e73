/*
 * Checks how JSON texts become config tables, including lookups, repeated keys and error messages,
 * and that the packaged data stays within the bounds the game relies on. The first four tests load
 * from texts held in memory and so need no files. The last two read real assets, one through a
 * file-reading lambda and the other through the shared ResourceStore and ConfigManger instances.
 * Each LogCapture is created before the load it watches, because the tests assert on what is
 * logged meanwhile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Config/ConfigLoadTool.h"
#include "Config/ConfigManger.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "support/TestAssets.h"

using namespace Assets::Config;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

using TestSupport::AssetsDir;
using TestSupport::GeneratedResourcesDir;
// Table texts served from memory, keyed by resource path.
const auto Texts = TestSupport::TextsFromMemory;

// One complete level record as JSON, usable for both level tables; Level(7, 40) differs from
// Level(7, 99) only in Coin, which lets a test tell two records with one ID apart.
std::string Level(uint32_t id, int coin = 20) {
    return R"({"ID": )" + std::to_string(id) +
           R"(, "Config": "C", "Model": "M", "Icon": "I", "Name": "N", "Coin": )" +
           std::to_string(coin) + "}";
}

// Keeps the order of GetDataList, so comparing the result with a literal vector checks order as
// well as content.
std::vector<uint32_t> Ids(const auto& table) {
    std::vector<uint32_t> ids;
    for (const auto* data : table.GetDataList()) ids.push_back(data->ID);
    return ids;
}

}  // namespace

// The ids are stored as 3, 1, 2 so that a sorted list, or a MinID simply taken from the first
// record, would fail.
TEST(ConfigTables, LevelTableKeepsStoredOrderAndCompletesMinIdAndCount) {
    auto table = ConfigLoadTool::LoadConfig<LevelDataConfig>(
        Texts({{"Config/LevelDataConfig",
                "{\"m_Datas\": [" + Level(3) + "," + Level(1) + "," + Level(2) + "]}"}}));
    EXPECT_EQ(table.MinID, 1u);
    EXPECT_EQ(table.LvCount, 3u);
    EXPECT_EQ(Ids(table), (std::vector<uint32_t>{3, 1, 2}));
    // Equal addresses show that repeated calls hand out the same list object.
    EXPECT_EQ(&table.GetDataList(), &table.GetDataList());
    ASSERT_NE(table.GetData(2), nullptr);
    EXPECT_EQ(table.GetData(2)->ID, 2u);
    EXPECT_EQ(table.GetData(4), nullptr);
}

// A repeated ID is logged as an error but does not reject the table: Coin is 40 from the first
// record, not 99, and LvCount counts the one record kept.
TEST(ConfigTables, FirstRecordWithAKeyWins) {
    LogCapture log;
    auto table = ConfigLoadTool::LoadConfig<ChaLvDataConfig>(
        Texts({{"Config/ChaLvDataConfig",
                "{\"m_Datas\": [" + Level(7, 40) + "," + Level(7, 99) + "]}"}}));
    ASSERT_NE(table.GetData(7), nullptr);
    EXPECT_EQ(table.GetData(7)->Coin, 40);
    EXPECT_EQ(table.LvCount, 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "repeats ID 7"));

    // AddData directly: null and duplicates change nothing; the cached list follows additions.
    LevelDataConfig direct;
    EXPECT_FALSE(direct.AddData(nullptr));
    // Taken while the table is still empty, so the address check at the end compares a list from
    // before the addition with one from after it.
    const auto& list = direct.GetDataList();
    auto first = std::make_unique<LevelData>();
    first->ID = 5;
    first->Name = "first";
    EXPECT_TRUE(direct.AddData(std::move(first)));
    auto second = std::make_unique<LevelData>();
    second->ID = 5;
    // This record has no name, so finding "first" under ID 5 afterwards proves that it replaced
    // nothing.
    EXPECT_FALSE(direct.AddData(std::move(second)));
    EXPECT_EQ(direct.GetData(5)->Name, "first");
    // This call comes before the size check, so the test does not show that the old reference is
    // up to date without a new GetDataList call.
    EXPECT_EQ(&direct.GetDataList(), &list);
    EXPECT_EQ(list.size(), 1u);
}

// The JSON field is GetSkinWay but the value is read from GetWay. The records cover the whole
// accepted range, 0 to 2; the next test shows 3 being refused.
TEST(ConfigTables, GunSkinWayIsSetFromTheStoredByte) {
    auto table = ConfigLoadTool::LoadConfig<GunSkinDataConfig>(Texts({{"Config/GunSkinDataConfig",
                                                                       R"({"m_Datas": [
            {"ID": 1001, "Icon": "a", "SourceName": "A", "GetSkinWay": 0, "GetWayParam": 0,
             "IsSurpriseSkin": false, "IsLuckyBox": false},
            {"ID": 1002, "Icon": "b", "SourceName": "B", "GetSkinWay": 1, "GetWayParam": 200,
             "IsSurpriseSkin": false, "IsLuckyBox": true},
            {"ID": 1003, "Icon": "c", "SourceName": "C", "GetSkinWay": 2, "GetWayParam": 0,
             "IsSurpriseSkin": true, "IsLuckyBox": false}]})"}}));
    // Ends the test if the table was rejected, since the lines below dereference GetData without a
    // null check.
    ASSERT_EQ(table.Count(), 3u);
    EXPECT_EQ(table.GetData(1001)->GetWay, EGetSkinWay::Default);
    EXPECT_EQ(table.GetData(1002)->GetWay, EGetSkinWay::Coin);
    EXPECT_EQ(table.GetData(1002)->GetWayParam, 200);
    EXPECT_TRUE(table.GetData(1002)->IsLuckyBox);
    EXPECT_EQ(table.GetData(1003)->GetWay, EGetSkinWay::AD);
    EXPECT_TRUE(table.GetData(1003)->IsSurpriseSkin);
}

TEST(ConfigTables, MissingOrMalformedTableIsLoggedAndLeftEmpty) {
    // The fields common to the record cases. ID and GetSkinWay are left out so that each case can
    // supply, spoil or omit them and contain just one fault.
    const std::string skin =
        R"("Icon": "a", "SourceName": "A", "GetWayParam": 0, "IsSurpriseSkin": false, "IsLuckyBox": false)";
    // No text means the resource is absent from the map, which is a different error from a text
    // that is present but unreadable.
    struct Case {
        std::optional<std::string> text;
        std::string expectedError;
    };
    // The cases go from the outside in: resource, JSON syntax, root type, record array, then
    // single fields. An ID of -1 must be refused rather than wrap round to 4294967295, the largest
    // uint32_t.
    const Case cases[] = {
        {std::nullopt, "Config table Config/GunSkinDataConfig is missing: no such resource"},
        {"{\"m_Datas\": [", "Config table Config/GunSkinDataConfig is malformed: not valid JSON"},
        {"[]",
         "Config table Config/GunSkinDataConfig is malformed: the table must be a JSON object"},
        {"{\"records\": []}",
         "Config table Config/GunSkinDataConfig is malformed: \"m_Datas\" must be an array of "
         "records"},
        {"{\"m_Datas\": [{\"ID\": 1001, \"GetSkinWay\": 3, " + skin + "}]}",
         "Config table Config/GunSkinDataConfig is malformed: record 0: field \"GetSkinWay\" must "
         "be a whole number from 0 to 2"},
        {"{\"m_Datas\": [{\"ID\": -1, \"GetSkinWay\": 0, " + skin + "}]}",
         "Config table Config/GunSkinDataConfig is malformed: record 0: field \"ID\" must be a "
         "whole number from 0 to 4294967295"},
        {"{\"m_Datas\": [{\"ID\": 1001, \"GetSkinWay\": 0, \"Price\": 5, " + skin + "}]}",
         "Config table Config/GunSkinDataConfig is malformed: record 0: unknown field \"Price\""},
        {"{\"m_Datas\": [{\"ID\": 1001, " + skin + "}]}",
         "Config table Config/GunSkinDataConfig is malformed: record 0: field \"GetSkinWay\" is "
         "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedError);
        // A new capture in each round, so the count of exactly one below cannot include messages
        // from earlier cases.
        LogCapture log;
        std::map<std::string, std::string> texts;
        if (c.text) texts["Config/GunSkinDataConfig"] = *c.text;
        auto table = ConfigLoadTool::LoadConfig<GunSkinDataConfig>(Texts(texts));
        EXPECT_EQ(table.Count(), 0u);
        EXPECT_EQ(table.GetDataList().size(), 0u);
        EXPECT_EQ(log.Count(LogLevel::Error, c.expectedError), 1);
    }

    // A malformed level table comes back as a new, completed table: no levels at all.
    LogCapture log;
    // Record 0 is valid and record 1 has only an ID. GetData(1) being null shows that records read
    // before the fault are dropped too, so a table is never half loaded here.
    auto levels = ConfigLoadTool::LoadConfig<LevelDataConfig>(
        Texts({{"Config/LevelDataConfig", "{\"m_Datas\": [" + Level(1) + ", {\"ID\": 2}]}"}}));
    EXPECT_EQ(levels.LvCount, 0u);
    EXPECT_EQ(levels.GetData(1), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "record 1: field \"Config\" is missing"));
}

TEST(ConfigTables, TablePathIsTheClassNameAfterTheLastDot) {
    EXPECT_EQ(ConfigLoadTool::TablePath(LevelDataConfig::FullTypeName), "Config/LevelDataConfig");
    EXPECT_EQ(ConfigLoadTool::TablePath(ChaLvDataConfig::FullTypeName), "Config/ChaLvDataConfig");
    // A name without a dot is used whole.
    EXPECT_EQ(ConfigLoadTool::TablePath("Plain"), "Config/Plain");
}

// The packaged tables themselves: they load cleanly and hold what the game relies on.
TEST(ConfigTables, PackagedTablesLoadAndHoldTheGamesData) {
    const std::filesystem::path root = AssetsDir() / "Resources";
    // Adds the extension that table paths lack: "Config/LevelDataConfig" is read from
    // Resources/Config/LevelDataConfig.json. A file that cannot be opened gives nullopt, the same
    // answer as for a missing resource.
    auto fromFiles = [root](std::string_view path) -> std::optional<std::string> {
        std::ifstream in(root / (std::string(path) + ".json"));
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    LogCapture log;
    // A local manager rather than the shared instance, so tables loaded elsewhere cannot affect
    // the result.
    ConfigManger manager;
    manager.LoadConfig(fromFiles);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Lower bounds let levels be added without touching this test, while MinID of the main track
    // is fixed at 1.
    EXPECT_GE(manager.LevelData.LvCount, 12u);
    EXPECT_EQ(manager.LevelData.MinID, 1u);
    EXPECT_GE(manager.ChaLvData.LvCount, 6u);
    // Consecutive ids from MinID, coins within 20..100.
    auto checkTrack = [](const auto& table) {
        // With MinID 1 and LvCount 12 this looks up ids 1 to 12. As ids are unique, a gap would
        // push some id past 12 and leave a lookup inside the range null.
        for (uint32_t id = table.MinID; id < table.MinID + table.LvCount; ++id) {
            const auto* level = table.GetData(id);
            // ASSERT returns from the lambda only, so the second track is still checked when the
            // first one fails.
            ASSERT_NE(level, nullptr) << "missing level id " << id;
            EXPECT_GE(level->Coin, 20);
            EXPECT_LE(level->Coin, 100);
            EXPECT_FALSE(level->Model.empty());
        }
    };
    checkTrack(manager.LevelData);
    checkTrack(manager.ChaLvData);

    const GunSkinData* defaultSkin = manager.GunSkinData.GetData(1001);
    ASSERT_NE(defaultSkin, nullptr);
    EXPECT_EQ(defaultSkin->GetWay, EGetSkinWay::Default);
    int coin = 0, ad = 0, surprise = 0, lucky = 0;
    for (const GunSkinData* skin : manager.GunSkinData.GetDataList()) {
        if (skin->GetWay == EGetSkinWay::Coin) {
            ++coin;
            // GetWayParam is bounded only for Coin skins; the other ways may leave it at 0.
            EXPECT_GE(skin->GetWayParam, 200);
            EXPECT_LE(skin->GetWayParam, 2000);
        }
        // The comparison and the flags add 0 or 1, so one skin can count towards several totals.
        ad += skin->GetWay == EGetSkinWay::AD;
        surprise += skin->IsSurpriseSkin;
        lucky += skin->IsLuckyBox;
    }
    EXPECT_GE(coin, 3);
    EXPECT_GE(ad, 2);
    EXPECT_GE(surprise, 2);
    EXPECT_GE(lucky, 2);
}

// Start-up through the real resource store: tables from assets/Resources, localization from the
// tables the content build writes.
TEST(ConfigManger, InitializeLoadsFromTheResourceStoreAndBringsUpLocalization) {
    Engine::ResourceStore& store = Engine::ResourceStore::Instance();
    // The store is shared by the whole process, so mounts left by other tests are removed first,
    // and the last line removes the ones made here.
    store.UnmountAll();
    ASSERT_TRUE(store.Mount(GeneratedResourcesDir()));
    ASSERT_TRUE(store.Mount(AssetsDir() / "Resources"));
    // Created after the mounts, so the error count covers Initialize and not the mounting.
    LogCapture log;
    ConfigManger& manager = ConfigManger::Instance();
    manager.Initialize();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_NE(manager.LevelData.GetData(1), nullptr);
    EXPECT_EQ(manager.LevelData.GetData(1)->Model, "Car");
    EXPECT_NE(manager.GunSkinData.GetData(1001), nullptr);
    // Compares addresses: the manager must refer to the shared LocalizeManager, not to an instance
    // of its own.
    EXPECT_EQ(manager.localizeManager, &LocalizationTool::LocalizeManager::Instance());
    EXPECT_EQ(manager.GetTextContent(1001), "Equipped");
    store.UnmountAll();
}
