/*
** test_output.cpp: the stack of output buffers and where output ends up:
** the top buffer, the buffer below when one ends, the server at request
** end, and the server directly outside of requests.
*/
#include "main_engine.h"

class Output : public MainEngine {
protected:
    std::string contents(void)
    {
        zval z;
        if (php_output_get_contents(&z, tsrm_ls) == FAILURE) {
            return "<none>";
        }
        std::string text(Z_STRVAL(z), Z_STRLEN(z));
        zval_dtor(&z);
        return text;
    }
};

TEST_F(Output, BuffersNestAndPassTheirContentsDownWhenEnded)
{
    start_request();
    EXPECT_EQ(0, php_output_get_level(tsrm_ls));
    EXPECT_EQ("<none>", contents());

    ASSERT_EQ(SUCCESS, php_output_start_default(tsrm_ls));
    PHPWRITE("outer ", 6);
    ASSERT_EQ(SUCCESS, php_output_start_default(tsrm_ls));
    php_printf("inner %d", 2);
    EXPECT_EQ(2, php_output_get_level(tsrm_ls));
    EXPECT_EQ("inner 2", contents());

    ASSERT_EQ(SUCCESS, php_output_end(tsrm_ls));
    // Ending the inner buffer appended its "inner 2" to the "outer " already held below.
    EXPECT_EQ("outer inner 2", contents());
    EXPECT_EQ("", take_output()) << "nothing reaches the server while buffered";

    ASSERT_EQ(SUCCESS, php_output_end(tsrm_ls));
    EXPECT_EQ("outer inner 2", take_output());
    // Both buffers are gone, so there is nothing left to end.
    EXPECT_EQ(FAILURE, php_output_end(tsrm_ls));
    end_request();
}

TEST_F(Output, DiscardDropsOnlyTheTopBuffer)
{
    start_request();
    php_output_start_default(tsrm_ls);
    PUTS("kept");
    php_output_start_default(tsrm_ls);
    PUTS("dropped");
    ASSERT_EQ(SUCCESS, php_output_discard(tsrm_ls));
    EXPECT_EQ("kept", contents());
    // The outer buffer is left open on purpose, so that ending the request has something to flush.
    end_request();
    EXPECT_EQ("kept", take_output()) << "request end flushes what is left";
}

TEST_F(Output, ZendWriteAndUnbufferedWritesTakeTheirWays)
{
    start_request();
    php_output_start_default(tsrm_ls);
    ZEND_PUTS("engine ");
    php_output_write_unbuffered("direct ", 7, tsrm_ls);
    // Written second but first at the server, because the unbuffered write goes past the open
    // buffer that still holds "engine ".
    EXPECT_EQ("direct ", take_output());
    EXPECT_EQ("engine ", contents());
    end_request();
    EXPECT_EQ("engine ", take_output());

    PUTS("between requests");
    EXPECT_EQ("between requests", take_output());
}

TEST_F(Output, OutputBufferingPassesOnWholeChunks)
{
    restart("output_buffering=8\n");
    start_request();
    // The test opened no buffer itself; the setting did so when the request started.
    EXPECT_EQ(1, php_output_get_level(tsrm_ls));
    PUTS("12345");
    EXPECT_EQ("", take_output());
    PUTS("6789");
    // Five bytes stay below the limit of 8; the next four make nine, and all nine are passed on,
    // not just the first eight.
    EXPECT_EQ("123456789", take_output()) << "passed on once 8 bytes were held";
    PUTS("tail");
    end_request();
    EXPECT_EQ("tail", take_output());
}
