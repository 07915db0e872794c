/*
** test_info.cpp: the info page: the table functions in text and in HTML,
** the page's order of sections, a module's section made from its version
** and settings, and the logo table.
*/
#include "main_engine.h"
#include "ext/standard/info.h"

class Info : public MainEngine {
protected:
    // Prints the sections chosen by flag in a request of its own and returns that text alone: what
    // came before the page is dropped by the first take_output().
    std::string page(int flag)
    {
        start_request();
        take_output();
        php_print_info(flag, tsrm_ls);
        end_request();
        return take_output();
    }

    // Takes a plain function pointer, so the lambdas in the table below must not capture anything.
    std::string written(void (*write)(void))
    {
        start_request();
        take_output();
        write();
        end_request();
        return take_output();
    }
};

TEST_F(Info, TableFunctionsWriteTextOrHtml)
{
    // Each call is checked in both forms. An empty string and a NULL cell print alike: a single
    // space in text, "no value" in HTML. The NULL is cast because the function is variadic and the
    // argument must be passed as a pointer. Only the HTML form escapes: "a<b" stays as it is in
    // text.
    const struct {
        void (*write)(void);
        const char *text;
        const char *html;
    } cases[] = {
        {[] { php_info_print_table_start(); }, "\n", "<table>\n"},
        {[] { php_info_print_table_end(); }, "", "</table>\n"},
        {[] { php_info_print_table_header(2, "Name", "Value"); }, "Name => Value\n",
         "<tr class=\"h\"><th>Name</th><th>Value</th></tr>\n"},
        {[] { php_info_print_table_row(2, "Key", "a<b"); }, "Key => a<b\n",
         "<tr><td class=\"e\">Key </td><td class=\"v\">a&lt;b </td></tr>\n"},
        {[] { php_info_print_table_row(3, "k", "", (char *) NULL); }, "k =>   =>  \n",
         "<tr><td class=\"e\">k </td><td class=\"v\"><i>no value</i> </td><td class=\"v\"><i>no "
         "value</i> </td></tr>\n"},
        {[] { php_info_print_table_row_ex(2, "x", "k", "v"); }, "k => v\n",
         "<tr><td class=\"e\">k </td><td class=\"x\">v </td></tr>\n"},
        {[] { php_info_print_table_colspan_header(2, (char *) "Title"); },
         "                                  Title                                  \n",
         "<tr class=\"h\"><th colspan=\"2\">Title</th></tr>\n"},
        {[] { php_info_print_box_start(1); }, "\n", "<table>\n<tr class=\"h\"><td>\n"},
        {[] { php_info_print_box_end(); }, "", "</td></tr>\n</table>\n"},
        {[] { php_info_print_hr(); },
         "\n\n _______________________________________________________________________\n\n",
         "<hr />\n"},
    };
    for (const auto &c : cases) {
        // The flag is read while the table functions write, so it can be switched between calls
        // without a restart.
        sapi_module.phpinfo_as_text = 1;
        EXPECT_EQ(c.text, written(c.write));
        sapi_module.phpinfo_as_text = 0;
        EXPECT_EQ(c.html, written(c.write));
    }
    // Put back to text, the form in which the other tests read the page.
    sapi_module.phpinfo_as_text = 1;
}

TEST_F(Info, ThePageShowsTheGeneralPartThenModulesByName)
{
    std::string text = page(PHP_INFO_ALL);

    // Found at 0, so nothing may come before the title.
    EXPECT_EQ(0u, text.find("phpinfo()\nPHP Version => 5.4.17\n"));
    for (const char *row : {"\nServer API => Unit Test Server\n", "\nThread Safety => enabled\n",
                            "\nPHP API => 20100412\n", "\nPHP Extension => 20100525\n",
                            "\nZend Extension => 220100525\n", "\nZend Engine v2.4.0",
                            "\nLoaded Configuration File => (none)\n", "\nBuild Date => "}) {
        EXPECT_NE(std::string::npos, text.find(row)) << row;
    }
    // A module's heading is matched together with the first lines of its section, because a bare
    // name could also turn up elsewhere in the page.
    size_t core = text.find("\nCore\n\nPHP Version => 5.4.17\n\nDirective => Local Value => Master Value\n");
    size_t date = text.find("\ndate\n\ndate/time support => enabled\n");
    size_t standard = text.find("\nstandard\n\nDynamic Library Support => enabled\n");
    ASSERT_NE(std::string::npos, core);
    ASSERT_NE(std::string::npos, date);
    ASSERT_NE(std::string::npos, standard);
    // The offsets show the order of the sections: Core, date, standard.
    EXPECT_LT(core, date);
    EXPECT_LT(date, standard);
    // The search starts at the Core section, so a match in the general part does not count. The
    // row holds the local value and then the master value, equal here as no script changed it.
    EXPECT_NE(std::string::npos, text.find("\ninclude_path => .:/usr/share/php => .:/usr/share/php\n", core));
}

TEST_F(Info, AModuleWithoutInfoHandlerShowsItsVersionAndSettings)
{
    // FIXTURE_DIR is joined to the literals around it at compile time. The setting for the module
    // is given in the same entries that load it, and must be in force once the module registers
    // it.
    restart("html_errors=0\nextension=" FIXTURE_DIR "/sample_module.so\nsample.greeting=hi\n");
    std::string text = page(PHP_INFO_MODULES);
    // The expected text runs on to the heading "standard", which shows that the section ends after
    // its one setting and that the loaded module is sorted in by name.
    EXPECT_NE(std::string::npos,
              text.find("\nsample\n\nVersion => 1.0\n\nDirective => Local Value => Master Value\n"
                        "sample.greeting => hi => hi\n\nstandard\n"))
        << text;
}

TEST_F(Info, ThePageInHtmlIsOneDocument)
{
    sapi_module.phpinfo_as_text = 0;
    std::string html = page(PHP_INFO_ALL);
    sapi_module.phpinfo_as_text = 1;

    EXPECT_EQ(0u, html.find("<!DOCTYPE html>\n<html>"));
    // The last closing tags must start exactly their own length before the end, so nothing may
    // follow them.
    EXPECT_EQ(html.size() - strlen("</body></html>\n"), html.rfind("</body></html>\n"));
    EXPECT_NE(std::string::npos, html.find("<h1 class=\"p\">PHP Version 5.4.17</h1>"));
    EXPECT_NE(std::string::npos, html.find("<h2><a name=\"module_standard\">standard</a></h2>"));
    // " => " separates cells in the text form only; finding it here would mean that some part
    // ignored the flag.
    EXPECT_EQ(std::string::npos, html.find(" => "));
}

TEST_F(Info, PhpinfoWritesThePageAndReturnsTrue)
{
    start_request();
    take_output();
    // The argument is the string "1", which phpinfo converts to the flag for the general part; the
    // module sections must then be absent.
    EXPECT_EQ("true", call_string("phpinfo", {"1"}));
    std::string text = take_output();
    EXPECT_EQ(0u, text.find("phpinfo()\nPHP Version => 5.4.17\n"));
    EXPECT_EQ(std::string::npos, text.find("\nCore\n")) << "INFO_GENERAL only";
    end_request();
}

TEST_F(Info, LogosAreFoundByIdentifierOnly)
{
    // Static storage, because the table keeps a pointer to the image and not a copy, as the
    // comparison with logo->data below shows.
    static const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a'};
    char id[] = "PHPE9568F34-D428-11d2-A769-00AA001ACF42";

    EXPECT_EQ(nullptr, php_info_logo(id));
    ASSERT_EQ(SUCCESS, php_register_info_logo(id, "image/gif", gif, sizeof(gif)));
    // A second entry under the same id is refused and the first one stays: the type read back
    // below is still image/gif.
    EXPECT_EQ(FAILURE, php_register_info_logo(id, "image/png", gif, 1)) << "the id is taken";

    const php_info_logo_entry *logo = php_info_logo(id);
    ASSERT_NE(nullptr, logo);
    EXPECT_STREQ("image/gif", logo->mimetype);
    // The length of "image/gif" without its terminating NUL.
    EXPECT_EQ(9, logo->mimelen);
    EXPECT_EQ(gif, logo->data);
    EXPECT_EQ((int) sizeof(gif), logo->size);
    // The beginning of a registered id is not enough: the whole id has to match.
    EXPECT_EQ(nullptr, php_info_logo("PHPE9568F34"));

    // Takes the entry out again, after which the lookup must fail as it did at the start.
    EXPECT_EQ(SUCCESS, php_unregister_info_logo(id));
    EXPECT_EQ(nullptr, php_info_logo(id));
}
