/*
** test_output.cpp: output control: buffers started, read, cleaned,
** flushed and ended, their nesting level, and the notices when there is
** no buffer.
*/
#include "builtins_env.h"

TEST_F(Builtins, BuffersCollectAndGiveBackOutput)
{
    EXPECT_EQ("0", value("ob_get_level", ""));
    // With no buffer the contents are false, which differs from the empty string of a buffer that
    // holds nothing, as seen after ob_clean below.
    EXPECT_EQ("false", value("ob_get_contents", ""));
    EXPECT_EQ("true", value("ob_start", ""));
    call("printf", "'abc'");
    EXPECT_EQ("1", value("ob_get_level", ""));
    EXPECT_EQ("'abc'", value("ob_get_contents", ""));
    EXPECT_EQ("3", value("ob_get_length", ""));
    EXPECT_EQ("true", value("ob_clean", ""));
    EXPECT_EQ("''", value("ob_get_contents", ""));
    call("printf", "'inner'");
    // The second buffer sits on top of the first, so 'inner' waits below while 'nested' is
    // collected. ob_get_clean returns the top contents and removes that buffer, which brings the
    // level from 2 back to 1.
    EXPECT_EQ("true", value("ob_start", ""));
    call("printf", "'nested'");
    EXPECT_EQ("'nested'", value("ob_get_clean", ""));
    EXPECT_EQ("1", value("ob_get_level", ""));
    EXPECT_EQ("true", value("ob_end_clean", ""));
    EXPECT_EQ("0", value("ob_get_level", ""));
}

// Follows two bytes through two buffers: 'x' is flushed from the inner to the outer one, then 'y'
// joins it when ob_get_flush returns the contents, passes them down and ends the inner buffer.
TEST_F(Builtins, FlushingPassesOutputDown)
{
    call("ob_start", "");
    call("ob_start", "");
    call("printf", "'x'");
    EXPECT_EQ("true", value("ob_flush", ""));
    EXPECT_EQ("''", value("ob_get_contents", "")) << "the buffer stays, emptied";
    call("printf", "'y'");
    EXPECT_EQ("'y'", value("ob_get_flush", ""));
    EXPECT_EQ("'xy'", value("ob_get_contents", ""));
    call_result r = call("ob_end_flush", "");
    EXPECT_EQ("true", r.value);
    EXPECT_EQ("xy", r.output) << "the last buffer's contents reach the server";
}

// All rows run at level 0. ob_get_clean and ob_get_length fail silently there, while the others
// add a notice to their false.
TEST_F(Builtins, EndingWithoutABufferIsANotice)
{
    expect_calls(this, {
        {"ob_end_clean", "", "false", "Notice: ob_end_clean(): failed to delete buffer. No buffer to delete"},
        {"ob_end_flush", "", "false",
         "Notice: ob_end_flush(): failed to delete and flush buffer. No buffer to delete or flush"},
        {"ob_get_clean", "", "false", ""},
        {"ob_flush", "", "false", "Notice: ob_flush(): failed to flush buffer. No buffer to flush"},
        {"ob_get_length", "", "false", ""},
    });
}
