// Strings in the tree: the forms of interpolation, heredocs and nowdocs
// with their closing label rules, and backquotes.
#include <gtest/gtest.h>

#include "compiler_test_support.h"

namespace {

TEST(ParseStrings, Interpolation)
{
    check_cases({
        {R"("a $b c";)", "(encaps \"a \" $b \" c\")"},
        {R"("$a[0] $a[k] $a[$i] $a[012] $a[2147483647] $a[2147483648]";)",
         "(encaps (dim $a 0) \" \" (dim $a \"k\") \" \" (dim $a $i) \" \" (dim $a \"012\") \" \" "
         "(dim $a 2147483647) \" \" (dim $a \"2147483648\"))"},
        {R"("$a->b->c";)", "(encaps (prop $a \"b\") \"->c\")"},
        {R"("${a}${b[1 + 1]}${c . 'd'}";)",
         "(encaps $a (dim $b (+ 1 1)) (var (. (const c) \"d\")))"},
        {R"("{$a->b()[0]}{$c::$d}{$e['f']}x";)",
         "(encaps (dim (mcall $a \"b\" (args)) 0) (sprop $c \"d\") (dim $e \"f\") \"x\")"},
        {R"("\n$a\x41";)", "(encaps \"\\n\" $a \"A\")"},
        {"`ls -l $dir`; `date`;", "(shell (encaps \"ls -l \" $dir)) (shell \"date\")"},
    }, parse_code);
}

TEST(ParseStrings, Heredocs)
{
    check_cases({
        {"<<<EOT\nHello $name!\nEOT;\n", "(encaps \"Hello \" $name \"!\")"},
        // Text after the last variable may be empty: the line end before the
        // label is not part of the string.
        {"<<<EOT\n$a\nEOT;\n", "(encaps $a \"\")"},
        {"<<<EOT\nEOT;\n", "\"\""},
        {"<<<EOT\nEOTX\n EOT\nEOT\n;", "\"EOTX\\n EOT\""},
        {"<<<'EOT'\n$a {$b}\nEOT;\n", "\"$a {$b}\""},
        {"<<<\"EOT\"\n\t\\x41\\\"\nEOT;\n", "\"\\tA\\\\\\\"\""},
        {"f(<<<EOT\na\nEOT\n, 1);", "(call f (args \"a\" 1))"},
        // As a constant initialiser a heredoc may only be text.
        {"const A = <<<EOT\nx\nEOT;\n", "(const_decl \"A\" \"x\")"},
        {"const A = <<<EOT\nEOT;\n", "(const_decl \"A\" \"\")"},
    }, parse_code);
}

} // namespace
