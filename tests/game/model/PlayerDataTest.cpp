#include "framework/core/FString.h"
#include "framework/files/FDigest.h"
#include "game/model/GameLog.h"
#include "game/model/Money.h"
#include "game/model/players/LookImageNames.h"
#include "game/model/players/Roster.h"
#include "game/model/storage/CheckedFile.h"
#include "game/model/storage/GameSettings.h"
#include "support/Failures.h"
#include "support/OrdinaryUser.h"
#include "support/TemporaryFolder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <system_error>
#include <thread>

using namespace testing;

namespace {

struct Note {
    void serialize(FXmlSerializer& xml) { xml.serialize("text", text); }
    std::string text;
};

void write(CheckedFile& file, std::string text)
{
    Note note{std::move(text)};
    file.write(note);
}

/// What the next start would find.
std::string readAfresh(const TemporaryFolder& folder)
{
    return CheckedFile(folder.path("save")).read<Note>().value_or(Note{"nothing"}).text;
}

/// The record after a trip through XML, in which each text of `edits` was replaced.
template <class Record>
Record reread(Record& record, const std::map<std::string, std::string>& edits = {})
{
    FXmlSerializer out;
    record.serialize(out);
    std::string text = out.toString();
    for (const auto& [what, with] : edits) {
        EXPECT_THAT(text, HasSubstr(what));
        text = FString::replaceAll(text, what, with);
    }
    FXmlSerializer in(text, "");
    Record read;
    read.serialize(in);
    return read;
}

FHandle<Profile> addPlayer(Roster& roster, std::wstring_view name)
{
    auto profile = roster.createProfile();
    profile->setName(name);
    roster.setCurrentProfile(profile);
    return profile;
}

} // namespace

TEST(Profile, FilesResultsAndAwardsOnce)
{
    Profile profile;
    const auto prize = makeHandle<Product>();
    prize->price = 2.49f;
    profile.addGameResult({.gameType = k_screenBiddersBench,
                           .elapsedMs = 10,
                           .grade = Grade::k_win,
                           .won = true,
                           .cash = {500},
                           .prizes = {prize},
                           .figures = {7000}});
    EXPECT_TRUE(std::exchange(profile.hasNewAwards, false));
    profile.markAchievementSeen(k_screenBiddersBench);
    // A bid that was not exact is filed with no bonus.
    profile.addGameResult({.gameType = k_screenBiddersBench,
                           .elapsedMs = 5,
                           .grade = Grade::k_neutral,
                           .won = true,
                           .cash = {0},
                           .prizes = {prize}});
    profile.addGameResult({.gameType = k_screenBargainBar, .grade = Grade::k_win, .won = true});
    profile.addGameResult({.gameType = k_screenKestrel, .elapsedMs = 8, .grade = Grade::k_loss});

    EXPECT_FALSE(profile.hasNewAwards);
    EXPECT_EQ(profile.statistics(k_screenBiddersBench), (GameStatistics{.winCount = 1,
                                                                        .neutralCount = 1,
                                                                        .exactBidCount = 1,
                                                                        .totalTimeMs = 15,
                                                                        .bestWinnings = 502,
                                                                        .unlockedAchievement = true}));
    EXPECT_EQ(profile.statistics(k_screenKestrel), (GameStatistics{.loseCount = 1, .totalTimeMs = 8}));
    EXPECT_EQ(profile.statistics(k_screenGrandDial), GameStatistics());
}

TEST(Profile, KeepsTheBestShowAndSeasonRanksByTheBestSeasonAndStopsAtThreeStrikes)
{
    Profile profile;
    profile.addWinnings(20'000);
    profile.updateBests();
    profile.startShow();
    profile.addWinnings(5'000);
    profile.updateBests();
    EXPECT_EQ(profile.bestShow(), 20'000);
    EXPECT_EQ(profile.bestSeason(), 25'000);
    for (int strike = 0; strike < 4; ++strike)
        profile.addStrike();
    EXPECT_TRUE(profile.isOut());
    EXPECT_EQ(profile.strikes(), Profile::k_strikesPerSeason);

    for (const auto& [bestSeason, rank] : {std::pair{24'999, 0}, {25'000, 1}, {999'999, 5}, {1'000'000, 6}}) {
        Profile ranked;
        ranked.addWinnings(bestSeason);
        ranked.updateBests();
        ranked.updateRanking();
        EXPECT_EQ(ranked.tagColor(), rank) << bestSeason;
    }
}

/// A result's total adds the cash and the prizes' prices, and rounds the sum to the nearest dollar, half a dollar up;
/// it never goes past the greatest amount that the game shows.
TEST(GameResult, TotalsItsCashAndPrizesToTheNearestDollar)
{
    struct Case {
        std::vector<int> cash;
        std::vector<float> prices;
        int total;
    };
    for (const auto& [cash, prices, total] : {Case{{}, {}, 0},
                                              {{}, {0.5f}, 1},
                                              {{}, {0.49f}, 0},
                                              {{3}, {2.49f}, 5},
                                              {{3}, {2.5f}, 6},
                                              {{100, 20}, {19.99f, 0.01f}, 140},
                                              {{k_greatestAmount}, {1000}, k_greatestAmount}}) {
        GameResult result{.cash = cash};
        for (const float price : prices) {
            auto prize = makeHandle<Product>();
            prize->price = price;
            result.prizes.push_back(prize);
        }
        EXPECT_EQ(result.total(), total) << testing::PrintToString(cash) << testing::PrintToString(prices);
    }
}

TEST(Roster, SurvivesARestartAndNeverGivesAnIdTwice)
{
    Roster roster;
    addPlayer(roster, L"ANA");
    const auto zoe = addPlayer(roster, L"ZOÉ");
    const int deletedId = addPlayer(roster, L"GONE")->uniqueId();
    roster.removeProfile(2);
    EXPECT_EQ(roster.currentProfile()->getName(), L"ANA");
    roster.setCurrentProfile(zoe);
    zoe->look.item(k_itemTop) = 7;
    zoe->addWinnings(60000);
    zoe->updateBests();
    zoe->addGameResult({.gameType = k_screenWhimbrel, .grade = Grade::k_win, .won = true, .cash = {9}});
    zoe->addUnlockedItems(std::vector<UnlockRecord>(2, {.sex = Sex::k_male, .category = k_itemFootwear, .item = 3}));
    zoe->hasSeenStrikeHelp = zoe->hasSeenAdClickableHelp = true;

    // Saves already on disk name each value so.
    std::map<std::string, std::string> keys;
    for (const char* key : {"<lifetimeWinnings>60000<", "<bestSeason>60000<", "<hasNewAwards>true<",
                            "<hasSeenStrikeHelp>true<", "<hasSeenBiddingHelp>false<", "<hasSeenAdClickableHelp>true<",
                            "<unlockedFemaleItems count=", "<unlockedMaleItems count="})
        keys.emplace(key, key);
    Roster again = reread(roster, keys);
    const Profile& read = *again.currentProfile();
    EXPECT_THAT(again.profiles(), ElementsAre(_, again.currentProfile()));
    EXPECT_EQ(read.getName(), L"ZOÉ");
    EXPECT_EQ(read.look, zoe->look);
    EXPECT_EQ(read.bestSeason(), 60000);
    EXPECT_EQ(read.tagColor(), 2);
    EXPECT_EQ(read.statistics(k_screenWhimbrel), zoe->statistics(k_screenWhimbrel));
    EXPECT_THAT(read.unlockedItems(Sex::k_male, k_itemFootwear), ElementsAre(3));
    EXPECT_THAT(
        (std::array{read.hasNewAwards, read.hasSeenStrikeHelp, read.hasSeenBiddingHelp, read.hasSeenAdClickableHelp}),
        ElementsAre(true, true, false, true));
    EXPECT_GT(again.createProfile()->uniqueId(), deletedId);
}

TEST(Roster, HoldsOneToTwelveProfiles)
{
    Roster roster;
    for (int count = 0; count < 13; ++count)
        EXPECT_EQ(roster.addProfile(roster.createProfile()), count < 12);
    for (int count = 0; count < 13; ++count)
        roster.removeProfile(0);
    EXPECT_THAT(roster.profiles(), SizeIs(1));
}

TEST(PlayerData, ValuesFromAFileAreBroughtIntoRange)
{
    Roster roster;
    addPlayer(roster, L"ANA");
    addPlayer(roster, L"BEN");
    Roster read = reread(roster, {{"<nextUniqueID>3", "<nextUniqueID>1"},
                                  {"<uniqueID>2", "<uniqueID>1"},
                                  {"BEN", "\\\a" + std::string(99, 'B')},
                                  {"<Id_Top>0", "<Id_Top>-5"},
                                  {"<bestSeason>0", "<bestSeason>2147483647"},
                                  {"<mainProfile>true", "<mainProfile>false"},
                                  {"<_0 count=\"0\"/>", "<_0 count=\"2\"><_0>99</_0><_1>1</_1></_0>"}});
    const Profile& second = *read.profiles().at(1);
    EXPECT_EQ(read.currentProfile(), read.profiles().front());
    EXPECT_NE(second.uniqueId(), read.currentProfile()->uniqueId());
    EXPECT_THAT(read.createProfile()->uniqueId(), AllOf(Ne(second.uniqueId()), Ne(read.currentProfile()->uniqueId())));
    EXPECT_EQ(second.getName(), std::wstring(Profile::k_longestName, L'B'));
    EXPECT_EQ(second.look.item(k_itemTop), 0);
    EXPECT_EQ(second.bestSeason(), k_greatestAmount);
    EXPECT_THAT(second.unlockedItems(Sex::k_female, k_itemHairstyle), ElementsAre(1));

    GameSettings settings{.voiceVolume = 9, .fullScreen = false, .unlocked = 36};
    settings.playCounts.of(k_scriptWren, k_linePrizes, 2)[1] = 4;
    // The other keys are read as they are written, and as the settings files on disk have them.
    GameSettings again = reread(settings, {{"<musicVolume>64", "<musicVolume>900"},
                                           {"<voiceVolume>9<", "<voiceVolume>9<"},
                                           {"<sfxVolume>64<", "<sfxVolume>64<"},
                                           {"<fullScreen>false<", "<fullScreen>false<"},
                                           {"<unlocked>36", "<unlocked>37"}});
    EXPECT_THAT(again, FieldsAre(64, 9, 64, false, -1, _));
    EXPECT_THAT(again.playCounts.of(k_scriptWren, k_linePrizes, 2), ElementsAre(0, 4));
}

TEST(PlayerData, EachCountOfAGamesStatisticsComesBackUnderItsOwnName)
{
    GameStatistics statistics{.winCount = 1,
                              .neutralCount = 2,
                              .loseCount = 3,
                              .exactBidCount = 4,
                              .totalTimeMs = 5,
                              .bestWinnings = 6,
                              .unlockedAchievement = true,
                              .isNewUnlockedAchievement = true};
    // Saves already on disk name each count so.
    std::map<std::string, std::string> names;
    for (const char* name : {"<winCount>1<", "<neutralCount>2<", "<loseCount>3<", "<exactBidCount>4<", "<totalTime>5<",
                             "<bestWinnings>6<"})
        names.emplace(name, name);
    EXPECT_EQ(reread(statistics, names), statistics);
}

/// A history as long as a save may hold, and one more result of each kind: the counts stay where they are, and the
/// next start reads them as they were written.
TEST(PlayerData, CountsAtTheGreatestThatASaveHoldsStayThereAndReadBackAsWritten)
{
    Profile empty;
    Profile profile = reread(empty, {{"<winCount>0<", "<winCount>2147483647<"},
                                     {"<neutralCount>0<", "<neutralCount>2147483647<"},
                                     {"<loseCount>0<", "<loseCount>2147483647<"},
                                     {"<exactBidCount>0<", "<exactBidCount>2147483647<"},
                                     {"<totalTime>0<", "<totalTime>9223372036854775807<"},
                                     {"<bestWinnings>0<", "<bestWinnings>2147483647<"}});
    const GameStatistics longest = profile.statistics(k_screenBiddersBench);
    for (const Grade grade : {Grade::k_win, Grade::k_neutral, Grade::k_loss})
        profile.addGameResult({.gameType = k_screenBiddersBench, .elapsedMs = 60'000, .grade = grade, .cash = {500}});
    EXPECT_EQ(profile.statistics(k_screenBiddersBench), longest);
    EXPECT_EQ(reread(profile).statistics(k_screenBiddersBench), longest);
}

TEST(PlayerData, AContestantWhoseNameIsLostIsCalledPlayerInTheLanguageOfTheGame)
{
    for (const auto& [language, name] : {std::pair{Language::k_english, L"PLAYER"}, {Language::k_french, L"JOUEUR"}}) {
        FMessageTable::setLanguage(language);
        Roster roster;
        addPlayer(roster, L"ANA");
        addPlayer(roster, L"PLAYER");
        const Roster read = reread(roster, {{"<name>ANA<", "<name><"}});
        EXPECT_EQ(read.profiles().at(0)->getName(), name);
        EXPECT_EQ(read.profiles().at(1)->getName(), L"PLAYER");
    }
    FMessageTable::setLanguage(Language::k_english);
}

TEST(AvatarRecord, KeepsItsKeysInOrderAndTellsSexAndNumberByTheBaseAvatarsName)
{
    AvatarRecord look{.name = L"ANA",
                      .baseAvatar = L"Database/avatar/BaseAvatar/ChF_VLVO_BaseAvatar0001.xml",
                      .animationKit = L"Kit.xml",
                      .items = {1, 2, 3, 4, 5}};
    FXmlSerializer out;
    look.serialize(out);
    EXPECT_EQ(out.toString(), "<root><Name>ANA</Name>"
                              "<Base_Avatar>Database/avatar/BaseAvatar/ChF_VLVO_BaseAvatar0001.xml</Base_Avatar>"
                              "<Anim_Kit>Kit.xml</Anim_Kit><Id_Hairstyle>1</Id_Hairstyle><Id_Eyewear>2</Id_Eyewear>"
                              "<Id_Top>3</Id_Top><Id_Bottom>4</Id_Bottom><Id_Footwear>5</Id_Footwear></root>");
    EXPECT_EQ(reread(look), look);
    EXPECT_EQ(reread(look, {{"<Id_Top>3", "<Id_Top>99"}}).item(k_itemTop), 99);

    const struct {
        std::wstring_view baseAvatar;
        bool isMale;
        int number;
    } k_names[] = {
        {L"Database/avatar/BaseAvatar/ChF_VLVO_BaseAvatar0001.xml", false, 1},
        {L"Database/avatar/BaseAvatar/ChM_VLVO_BaseAvatar0012.xml", true, 12},
        {L"database/avatar/baseavatar/chm_vlvo_baseavatar0003.xml", true, 3},
        {L"Database/avatar/BaseAvatar/CHM_VLVO_BaseAvatar0004.xml", false, 4},
        {L"Database/avatar/BaseAvatar/ChM_VLVO_BaseAvatar.xml", true, 0},
        {L"NULL", false, 0},
    };
    for (const auto& [baseAvatar, isMale, number] : k_names) {
        look.baseAvatar = baseAvatar;
        EXPECT_EQ(look.isMale(), isMale) << FString::toUtf8(baseAvatar);
        EXPECT_EQ(look.getBaseAvatarNumber(), number) << FString::toUtf8(baseAvatar);
    }
}

TEST(LookImageNames, DropThePathTheExtensionAndTheColoursOfAllButHairstyles)
{
    const struct {
        ItemCategory category;
        std::string_view file;
        std::string_view preview;
    } k_items[] = {
        {k_itemTop, "Database/avatar/Top/chf_top_yel_0002.mdl", "chf_top_0002"},
        {k_itemTop, "chf_top_blk_wht_0002.mdl", "chf_top_0002"},
        {k_itemTop, "chf_top_BLK_0002.mdl", "chf_top_BLK_0002"},
        {k_itemEyewear, "chf_glasses_dpnk_0001.mdl", "chf_glasses_0001"},
        {k_itemFootwear, "chm_shoes_pnkx_0001.mdl", "chm_shoes_pnkx_0001"},
        {k_itemHairstyle, "Database/avatar/Hair/chf_bob_yel_0001.mdl", "chf_bob_yel_0001"},
        {k_itemBottom, "Database/abc", "abc"},
        {k_itemBottom, "Database/abcd", ""},
    };
    for (const auto& [category, file, preview] : k_items)
        EXPECT_EQ(itemPreviewName(category, file), preview) << file;

    AvatarRecord look{.baseAvatar = L"Database/avatar/BaseAvatar/ChF_VLVO_BaseAvatar0003.xml"};
    EXPECT_EQ(portraitName(look, "Database/avatar/Hair/chf_bob_yel_0001.mdl"), "chf_head0003_bob_yel_0001");
    look.baseAvatar = L"Database/avatar/BaseAvatar/ChM_VLVO_BaseAvatar0012.xml";
    EXPECT_EQ(portraitName(look, "chm_nohatbald_mat0001.mdl"), "chm_head00012_nohatbald");
    EXPECT_EQ(portraitEyewearName(look, "chm_noeyewear_0001.mdl"), std::nullopt);
    EXPECT_EQ(portraitEyewearName(look, "a/chm_shades_blk_0001.mdl"), "chm_head00012_shades_blk_0001");
}

TEST(CheckedFile, TheChecksumIsSha1OverTheFileBetweenTwoFixedTexts)
{
    const TemporaryFolder folder;
    CheckedFile file(folder.path("save"));
    write(file, "one");
    EXPECT_THAT(folder.run("(printf 'Thirty birds sat down to name a sum'; cat save.xml; printf 'and not one of them "
                           "went over it') | sha1sum"),
                StartsWith(hexDigits(folder.read("save.crc")) + ' '));
}

// The log tells what the check found: a checksum that holds, none, one of another length, one that differs.
TEST(CheckedFile, TheLogTellsWhatTheChecksumCheckFound)
{
    const std::pair<std::string, std::string> cases[] = {
        {"true", "CheckSum OK!"},
        {"rm save.crc", "Error Verifying Checksum: checksum file not found!"},
        {"printf x >>save.crc", "CheckSum Length Mismatched!"},
        {"printf x | dd of=save.crc conv=notrunc status=none", "CheckSum Mismatched!"},
    };
    for (const auto& [change, told] : cases) {
        SCOPED_TRACE(change);
        const TemporaryFolder folder;
        CheckedFile file(folder.path("save"));
        write(file, "one");
        folder.run(change);
        std::vector<std::string> lines;
        setLogOutput([&](std::string_view line) {
            if (line.find("hecksum") != line.npos || line.find("CheckSum") != line.npos)
                lines.emplace_back(line);
        });
        gameLog.setActive(true);
        (void)file.read<Note>();
        gameLog.setActive(false);
        setLogOutput({});
        EXPECT_THAT(lines, ElementsAre(StartsWith(told)));
    }
}

TEST(CheckedFile, WhereverWritesAreCutOffTheOldOrTheNewContentIsThere)
{
    constexpr int k_stepsPerWrite = 4;
    for (int cuts = 0; cuts < (k_stepsPerWrite + 1) * (k_stepsPerWrite + 1); ++cuts) {
        const TemporaryFolder folder;
        CheckedFile first(folder.path("save"));
        write(first, "older");
        write(first, "old");

        // Two runs in a row, so that the second starts from whatever the first left.
        for (int stepsLeft : {cuts % (k_stepsPerWrite + 1), cuts / (k_stepsPerWrite + 1)}) {
            const auto replace = [&](const std::string& path, ByteView content, const std::string& like) {
                if (stepsLeft-- == 0)
                    throw std::system_error(std::make_error_code(std::errc::no_space_on_device), path);
                CheckedFile::replaceOnDisk(path, content, like);
            };
            CheckedFile file(folder.path("save"), replace);
            const std::string before = file.read<Note>().value().text;
            try {
                write(file, before + '+');
                EXPECT_EQ(readAfresh(folder), before + '+');
            } catch (const FDebug::LoomcraftException& failure) {
                EXPECT_THAT(failure.what(), HasSubstr("No space left"));
                EXPECT_EQ(readAfresh(folder), before) << cuts;
            }
        }
    }
}

TEST(CheckedFile, SavesThatFailInOneRunLoseOnlyThemselves)
{
    // A step replaces one file, and a save takes two or four. Any one or two steps fail, and the game plays on.
    constexpr int k_steps = 12;
    for (int first = 0; first < k_steps; ++first) {
        for (int second = first; second < k_steps; ++second) {
            const TemporaryFolder folder;
            int step = 0;
            const auto replace = [&](const std::string& path, ByteView content, const std::string& like) {
                const int now = step++;
                if (now == first || now == second)
                    throw std::system_error(std::make_error_code(std::errc::no_space_on_device), path);
                CheckedFile::replaceOnDisk(path, content, like);
            };
            CheckedFile file(folder.path("save"), replace);
            EXPECT_FALSE(file.read<Note>());
            std::string saved = "nothing";
            for (const char* text : {"a", "b", "c", "d", "e"}) {
                try {
                    write(file, text);
                    saved = text;
                } catch (const FDebug::LoomcraftException&) { // NOLINT(bugprone-empty-catch)
                }
                ASSERT_EQ(readAfresh(folder), saved) << "steps " << first << " and " << second << " fail";
            }
        }
    }
}

TEST(CheckedFile, AFolderThatWentAwayIsNotMadeAgainButOneNeverSeenIs)
{
    const TemporaryFolder folder;
    CheckedFile file(folder.path("stick/home/save"));
    EXPECT_FALSE(file.read<Note>());
    write(file, "first");
    folder.run("mv stick pulled");
    EXPECT_THROW(write(file, "second"), FDebug::LoomcraftException);
    EXPECT_EQ(file.writeError(), std::errc::no_such_device);
    EXPECT_EQ(folder.run("ls"), "pulled\n") << "nothing is made where the stick was";

    folder.run("mv pulled stick");
    write(file, "third");
    EXPECT_EQ(CheckedFile(folder.path("stick/home/save")).read<Note>().value().text, "third");
}

TEST(CheckedFile, TheCopiesOfAPrivateSaveArePrivateToo)
{
    // Made private before there was any copy, and once there was one.
    for (const int writesBefore : {1, 2}) {
        const TemporaryFolder folder;
        CheckedFile file(folder.path("save"));
        const mode_t saved = umask(022);
        for (int count = 0; count < writesBefore; ++count)
            write(file, "old" + std::to_string(count));
        folder.run("chmod 600 save.xml save.crc");
        write(file, "new");
        umask(saved);
        EXPECT_EQ(folder.run("stat -c '%n %a' save.*"),
                  "save.crc 600\nsave.previous.crc 600\nsave.previous.xml 600\nsave.xml 600\n")
            << writesBefore;
    }
}

TEST(CheckedFile, ASaveThatIsALinkStaysOneAndWhereItLeadsIsSaved)
{
    const TemporaryFolder folder;
    CheckedFile first(folder.path("save"));
    write(first, "old");
    folder.run("mkdir synced && mv save.xml synced/ && ln -s synced/save.xml save.xml");

    CheckedFile file(folder.path("save"));
    EXPECT_EQ(file.read<Note>().value().text, "old");
    write(file, "new");
    write(file, "newer");
    EXPECT_EQ(readAfresh(folder), "newer");
    EXPECT_EQ(folder.run("readlink save.xml && ls synced && cat synced/save.xml"),
              "synced/save.xml\nsave.xml\n<root><text>newer</text></root>");
    EXPECT_EQ(asText(folder.read("save.previous.xml")), "<root><text>new</text></root>");
}

TEST(CheckedFile, ADamagedSaveThatIsALinkStaysOneAndOnlyItsContentIsSetAsideOnce)
{
    // With a good older copy, which is loaded, and with none, when the damaged pair is set aside as it is read, at two
    // starts in a row without a save.
    for (const bool olderIsGood : {true, false}) {
        SCOPED_TRACE(olderIsGood);
        const TemporaryFolder folder;
        CheckedFile first(folder.path("save"));
        write(first, "old");
        write(first, "new");
        folder.run("mkdir synced && mv save.xml save.crc synced/ && ln -s synced/save.xml save.xml && "
                   "ln -s synced/save.crc save.crc && printf scribble >synced/save.xml");
        if (!olderIsGood)
            folder.run("rm save.previous.*");
        for (int start = 0; start < 2; ++start) {
            CheckedFile file(folder.path("save"));
            EXPECT_EQ(file.read<Note>().value_or(Note{"nothing"}).text, olderIsGood ? "old" : "nothing");
            if (file.foundOnlyDamaged())
                file.setAsideBoth();
        }
        CheckedFile file(folder.path("save"));
        (void)file.read<Note>();
        write(file, "fresh");
        EXPECT_EQ(readAfresh(folder), "fresh");
        EXPECT_EQ(folder.run("readlink save.xml save.crc && cat synced/save.xml"),
                  "synced/save.xml\nsynced/save.crc\n<root><text>fresh</text></root>");
        EXPECT_EQ(folder.run("find . -name 'save.damaged*' -type f | sort && cat save.damaged1.xml"),
                  "./save.damaged1.crc\n./save.damaged1.xml\nscribble");
    }
}

TEST(CheckedFile, WhatCannotBeUsedIsSetAsideNotOverwritten)
{
    const TemporaryFolder folder;
    CheckedFile file(folder.path("save"));
    write(file, "old");
    write(file, "new");
    folder.write("save.xml", "scribble");
    EXPECT_EQ(readAfresh(folder), "old");

    EXPECT_FALSE(file.read<GameSettings>()) << "its checksum holds, but it is something else";
    write(file, "fresh");
    EXPECT_EQ(readAfresh(folder), "fresh");
    EXPECT_EQ(folder.run("cat save.damaged*.xml"), "scribble<root><text>old</text></root>");
}

// A copy that cannot be moved aside stops the save, and the log does not say that it moved.
TEST(CheckedFile, TheLogTellsOfACopySetAsideOnlyOnceItIsMoved)
{
    const TemporaryFolder folder;
    folder.write("save.xml", "scribble");
    EXPECT_EXIT(asOrdinaryUser(folder.path(),
                               [&] {
                                   folder.run("chmod a-w .");
                                   CheckedFile file(folder.path("save"));
                                   EXPECT_FALSE(file.read<Note>());
                                   std::vector<std::string> lines;
                                   setLogOutput([&](std::string_view line) { lines.emplace_back(line); });
                                   gameLog.setActive(true);
                                   EXPECT_THROW(write(file, "fresh"), FDebug::LoomcraftException);
                                   gameLog.setActive(false);
                                   setLogOutput({});
                                   EXPECT_THAT(lines, Not(Contains(HasSubstr("set aside"))));
                                   EXPECT_EQ(folder.run("ls"), "save.xml\n");
                               }),
                ExitedWithCode(0), "");
}

TEST(CheckedFile, NothingLeftInThePathStopsTheNextSave)
{
    // Each leaves a good older pair and something in the way of a pair that is not a plain file.
    const std::map<std::string, std::string> obstacles = {
        {"folder as the previous copy", "rm save.previous.xml && mkdir -p save.previous.xml/inside"},
        {"folder as the previous checksum", "rm save.previous.crc && mkdir save.previous.crc"},
        {"link to itself as the newest copy", "rm save.xml && ln -s save.xml save.xml"},
        {"pipe as the newest copy", "rm save.xml && mkfifo save.xml"},
        {"newest copy far too long", "truncate -s 6M save.xml"},
    };
    for (const auto& [obstacle, command] : obstacles) {
        const TemporaryFolder folder;
        CheckedFile first(folder.path("save"));
        write(first, "old");
        write(first, "new");
        folder.run(command);

        CheckedFile file(folder.path("save"));
        const std::string before = file.read<Note>().value_or(Note{"nothing"}).text;
        EXPECT_THAT(before, AnyOf("old", "new")) << obstacle;
        for (const char* text : {"fresh", "fresher"}) {
            EXPECT_NO_THROW(write(file, text)) << obstacle;
            EXPECT_EQ(readAfresh(folder), text) << obstacle;
        }
    }
}

TEST(CheckedFile, AFileOfSeveralMegabytesIsDamagedEvenWhenItsChecksumHolds)
{
    const TemporaryFolder folder;
    CheckedFile file(folder.path("save"));
    write(file, "old");
    write(file, std::string(5 << 20, 'x'));
    EXPECT_EQ(readAfresh(folder), "old");
}

TEST(CheckedFile, ANumberOutOfRangeMakesTheRecordDamaged)
{
    struct Narrow {
        void serialize(FXmlSerializer& xml) { xml.serialize("amount", amount); }
        std::int32_t amount = 0;
    };
    struct Wide {
        void serialize(FXmlSerializer& xml) { xml.serialize("amount", amount); }
        std::int64_t amount = 0;
    };
    const TemporaryFolder folder;
    CheckedFile file(folder.path("save"));
    Narrow narrow{5};
    file.write(narrow);
    Wide wide{std::int64_t(1) << 32};
    file.write(wide);
    EXPECT_EQ(CheckedFile(folder.path("save")).read<Narrow>().value_or(Narrow{-1}).amount, 5);
}

TEST(CheckedFile, SavesKilledAtRandomLeaveNoDraftAndOnlyTheNewestDamagedCopies)
{
    const TemporaryFolder folder;
    std::mt19937 random(24);
    for (int run = 0; run < 200; ++run) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // A player who saves without pause, each run from what the run before left.
            CheckedFile file(folder.path("save"));
            std::string text = file.read<Note>().value_or(Note{""}).text;
            for (;;) {
                text = text.size() > 200 ? "" : text + 'x';
                try {
                    write(file, text);
                } catch (...) { // NOLINT(bugprone-empty-catch)
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 20'000)(random)));
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    CheckedFile file(folder.path("save"));
    const std::string text = file.read<Note>().value_or(Note{""}).text;
    write(file, text + 'y');
    EXPECT_EQ(readAfresh(folder), text + 'y');
    EXPECT_EQ(folder.run("ls | grep -c '[.]tmp$' || true"), "0\n");
    EXPECT_LE(std::stoi(folder.run("ls | grep -c '[.]damaged[0-9]*[.]xml$' || true")), 3);
}

TEST(CheckedFile, OnlyTheNewestDamagedCopiesAreKept)
{
    const TemporaryFolder folder;
    for (const char* scribble : {"one", "two", "three", "four", "five"}) {
        CheckedFile file(folder.path("save"));
        folder.write("save.xml", scribble);
        folder.write("save.previous.xml", scribble);
        EXPECT_FALSE(file.read<Note>());
        write(file, "fresh");
    }
    EXPECT_EQ(folder.run("ls save.damaged*.xml | sort -V | xargs cat"), "fourfivefive");
}

TEST(CheckedFile, TheNewestDamagedCopyIsKeptWhateverTheNumbersBesideIt)
{
    // The highest number there is, and the highest of a 32-bit number: the next copy is still the newest.
    for (const char* highest : {"2147483647", "18446744073709551615"}) {
        const TemporaryFolder folder;
        folder.write("save.damaged7.xml", "oldest");
        folder.write(fmt::format("save.damaged{}.xml", highest), "older");
        for (const char* scribble : {"old", "new"}) {
            CheckedFile file(folder.path("save"));
            folder.write("save.xml", scribble);
            EXPECT_FALSE(file.read<Note>());
            write(file, "fresh");
        }
        EXPECT_EQ(folder.run("ls save.damaged*.xml | sort -V | xargs cat"), "olderoldnew") << highest;
    }
}
