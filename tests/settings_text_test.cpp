// Tests of the settings file's text: what is read from whole, damaged and hostile files, and
// what is written.
#include "base/settings_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/limits.h"

namespace {

// The position differs from the 340 and 187 in defaultLine, so a check of x shows whether the line
// was read. Width and height are the same in both and cannot show it.
SettingsRecord start_record() {
    SettingsRecord record;
    record.x = 10;
    record.y = 10;
    record.width = 600;
    record.height = 650;
    return record;
}

// The second line expected for a record at 340, 187 with its options untouched. It holds no line
// ends; each use adds its own.
const std::string defaultLine =
    "x=340,y=187,width=600,height=650,AddWall=1,IgnoreSpace=1,IgnoreInvalid=1,FirstMatch=0,"
    "Threshold=0,Debug=0,MatchPercentage=100,HTML=1,LurdMatch=1,Normalize=0";

}  // namespace

TEST(SettingsTextTest, WrittenTextIsReadBack) {
    SettingsRecord record = start_record();
    record.searchPath = "C:\\levels\\100%";
    record.x = -32000;
    record.options.MatchPercentage = 37;
    record.options.Debug = 7;
    const std::string text = settings_file_text(record);
    SettingsRecord read = start_record();
    parse_settings_text(text, read);
    EXPECT_EQ(read.searchPath, record.searchPath);
    EXPECT_EQ(read.x, -32000);
    EXPECT_EQ(read.options.MatchPercentage, 37);
    EXPECT_EQ(read.options.Debug, 7);
    // Writing the read record again also covers the fields without a check of their own, such as y
    // and height.
    EXPECT_EQ(settings_file_text(read), text);
    SettingsRecord standard = start_record();
    standard.x = 340;
    standard.y = 187;
    EXPECT_EQ(settings_file_text(standard), "\n" + defaultLine + "\n");
}

// Whatever the file holds, the values before the first misfit are taken as read (their range
// unchecked), the rest keep their start values, and nothing is read past the text.
TEST(SettingsTextTest, DamagedAndHostileFilesAreReadAsFarAsTheyFit) {
    struct Case {
        const char* name;
        std::string text;
        std::string searchPath;
        int x, width;
        int matchPercentage, html;
    };
    // Longer than searchPathLimit. Its case still expects x=340, so the cut-off rest of the folder
    // line must be skipped, not parsed as values.
    const std::string longFolder(300, 'f');
    // Numbers too big for an int keep their low 32 bits: 4294967295 gives -1 and 2147483648 the
    // smallest int. The 26-digit x gives -1 as well, which is what the largest 64-bit value leaves
    // there. A blank may stand before a sign but not after it, so "+12" is read and "- 3" leaves
    // width at 600. The NUL case passes its length of 9, as the string would otherwise end at the
    // NUL.
    const Case cases[] = {
        {"whole, CR LF", "D:\\x\r\n" + defaultLine + "\r\n", "D:\\x", 340, 600, 100, 1},
        {"empty", "", "", 10, 600, 100, 1},
        {"folder only, no line end", "D:\\x", "D:\\x", 10, 600, 100, 1},
        {"folder cut at 259 characters", longFolder + "\n" + defaultLine,
         longFolder.substr(0, searchPathLimit), 340, 600, 100, 1},
        {"garbage", "\n\x01\xFF garbage \x1B[31m", "", 10, 600, 100, 1},
        {"letters for the first value", "\nx=abc,y=1", "", 10, 600, 100, 1},
        {"ends after the height", "\nx=1,y=2,width=3,height=4,", "", 1, 3, 100, 1},
        {"negative numbers",
         "\nx=-5,y=-6,width=-7,height=-8,AddWall=-1,IgnoreSpace=-1,IgnoreInvalid=-1,"
         "FirstMatch=-1,Threshold=-1,Debug=-1,MatchPercentage=-50,HTML=-2",
         "", -5, -7, -50, -2},
        {"huge numbers",
         "\nx=99999999999999999999999999,y=0,width=2147483648,height=0,AddWall=1,IgnoreSpace=1,"
         "IgnoreInvalid=1,FirstMatch=0,Threshold=0,Debug=0,MatchPercentage=4294967295,HTML=5",
         "", -1, -2147483647 - 1, -1, 5},
        {"signs and spaces", "\nx= \t\n+12,y=-0,width=- 3", "", 12, 600, 100, 1},
        {"sign alone at the end", "\nx=-", "", 10, 600, 100, 1},
        {"NUL in the line", std::string("\nx=1\0,y=2", 9), "", 1, 600, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so that values kept from the start are not those of the case
        // before.
        SettingsRecord record = start_record();
        parse_settings_text(c.text, record);
        EXPECT_EQ(record.searchPath, c.searchPath);
        EXPECT_EQ(record.x, c.x);
        EXPECT_EQ(record.width, c.width);
        EXPECT_EQ(record.options.MatchPercentage, c.matchPercentage);
        EXPECT_EQ(record.options.HTML, c.html);
    }
}
