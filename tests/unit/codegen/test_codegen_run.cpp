/*
** test_codegen_run.cpp: compiled code run by the executor, for the
** constructs whose ops only make sense together: jumps out of nested
** loops and switches, by-reference sends and foreach, static and global
** bindings, list() and declarations made while the script runs.
*/
#include "codegen_engine.h"

// Runs whole scripts through the executor and compares everything they echo with a single string.
// Each script chains several constructs and prints a piece for each, so the place where the output
// differs points to the construct that broke.
class CodegenRun : public CodegenEngine {};

TEST_F(CodegenRun, JumpsLeaveLoopsAndSwitches)
{
    // 'b' falls through to default, and continue 2 moves the foreach on from inside the switch.
    // For 'c', break 2 ends the foreach, so no "3:c" appears. The second part prints x for 0 and y
    // for 1, then at 2 the goto leaves both loops.
    EXPECT_EQ("0:a 1:b 2:a |x y |ok",
              run("<?php\n"
                  "foreach (array('a', 'b', 'a', 'c') as $i => $v) {\n"
                  "    switch ($v) {\n"
                  "        case 'c': break 2;\n"
                  "        case 'b':\n"
                  "        default: echo \"$i:$v \"; continue 2;\n"
                  "    }\n"
                  "}\n"
                  "echo '|';\n"
                  "for ($i = 0; ; $i++) { while (true) { if ($i > 1) goto done; "
                  "echo $i ? 'y' : 'x', ' '; break; } }\n"
                  "done: echo '|ok';\n"));
}

TEST_F(CodegenRun, ReferencesAndBindings)
{
    // The static $c survives between calls, so the third call gives 3. unset($x) drops the
    // reference to the last element, which a later write to $x would otherwise change.
    EXPECT_EQ("2 3 [2,4,6] 1,2,3 g=5",
              run("<?php\n"
                  "function inc(&$n) { $n++; }\n"
                  "function counter() { static $c = 0; return ++$c; }\n"
                  "function setg() { global $g; $g = 5; }\n"
                  "$a = 1; inc($a); echo $a, ' ';\n"
                  "counter(); counter(); echo counter(), ' ';\n"
                  "$l = array(1, 2, 3); foreach ($l as &$x) { $x *= 2; } unset($x);\n"
                  "echo '[', implode(',', $l), '] ';\n"
                  "list($p, list($q, $r)) = array(1, array(2, 3)); echo \"$p,$q,$r \";\n"
                  "setg(); echo \"g=$g\";\n"));
}

TEST_F(CodegenRun, DeclarationsAndEvalAtRunTime)
{
    // early() is called above its declaration and works because a top-level function is declared
    // at compile time. late() sits inside an if, so it exists only once that branch has run.
    EXPECT_EQ("early late 7 eval:3 A",
              run("<?php\n"
                  "echo early(), ' ';\n"
                  "function early() { return 'early'; }\n"
                  "if (!function_exists('late')) { function late() { return 'late'; } }\n"
                  "echo late(), ' ';\n"
                  "const SEVEN = 7; echo SEVEN, ' ';\n"
                  "$r = eval('return 1 + 2;'); echo \"eval:$r \";\n"
                  "$name = 'strtoupper'; echo $name('a');\n"));
}

TEST_F(CodegenRun, StringsAndTernaries)
{
    // In "{{$o}}" the first brace is text, as no '$' follows it, and {$o} is the variable, giving
    // {y}. A null $n takes the right side of ?: and also fails isset.
    EXPECT_EQ("v=[x] k={y} 2 def ok",
              run("<?php\n"
                  "$a = array('k' => 'x'); $o = 'y';\n"
                  "echo \"v=[$a[k]] k={{$o}} \";\n"
                  "$n = null; echo $n ?: 2, ' ', isset($n) ? 'set' : 'def', ' ';\n"
                  "echo @$undefined['x'] === null ? 'ok' : 'no';\n"));
}
