/*
** test_codegen.cpp: the ops that snippets compile to, construct by
** construct, as the engine's own compiler lays them out. Every script
** ends in "RETURN CONST; HANDLE_EXCEPTION" (return 1), left out of the
** expectations below.
*/
#include "codegen_engine.h"

// Compares the ops that PHP snippets compile to with expected text. Each test hands a table of
// rows to one helper, which has the base fixture compile a row and write it out, appends the
// closing ops to the row's own text and compares the two strings whole. Operand kinds, slot
// numbers, jump targets and the order of ops therefore all count, and one op more or less also
// shifts the targets behind it. Numbering starts again at 0 in each row, since each snippet is
// compiled by itself.
struct snippet {
    // PHP source without its opening tag, because ops() puts "<?php " in front of it.
    const char *code;
    // The expected text without the closing ops. A snippet that compiles to nothing of its own
    // would have "" here.
    const char *ops;
};

class Codegen : public CodegenEngine {
protected:
    // Rows are checked in table order, and jump targets may point at the closing RETURN: in "JMP
    // @0; JMP @3; ECHO CONST", op 3 is the RETURN appended here.
    void expect_ops(const std::vector<snippet> &table)
    {
        for (const snippet &s : table) {
            std::string expected = s.ops;
            // The separator is added only after a non-empty text, so "" gives "RETURN CONST;
            // HANDLE_EXCEPTION" with no leading "; ". The std::string around the conditional makes
            // + join text; two C strings could not be added.
            expected += std::string(*s.ops ? "; " : "") + "RETURN CONST; HANDLE_EXCEPTION";
            // EXPECT lets the loop go on after a mismatch, and the source printed with it tells
            // which row failed.
            EXPECT_EQ(expected, ops(s.code)) << s.code;
        }
    }
};

// Compiled variables are numbered by first use in the source, while T and V draw on one counter.
// In "$x = $a > $b" the numbers are $x 0, $a 1 and $b 2, and since > is compiled as < with its
// sides swapped, the op reads "IS_SMALLER CV2 CV1 >T0" and the assignment gets V1.
TEST_F(Codegen, AssignmentsAndOperators)
{
    // OP_DATA takes a slot as well, so after "ASSIGN_ADD CV0 CONST >V1!; OP_DATA CONST V2" the
    // next result is V3. Superglobals, and a variable read straight after BEGIN_SILENCE, are
    // fetched by name with FETCH_R and get no CV number.
    expect_ops({
        {"$a = 1; echo $a;", "ASSIGN CV0 CONST >V0!; ECHO CV0"},
        {"$a = $b + $c * 2 - -1;",
         "MUL CV2 CONST >T0; ADD CV1 T0 >T1; SUB T1 CONST >T2; ASSIGN CV0 T2 >V3!"},
        {"$x = $a > $b; $y = $a >= 1;",
         "IS_SMALLER CV2 CV1 >T0; ASSIGN CV0 T0 >V1!; IS_SMALLER_OR_EQUAL CONST CV1 >T2; "
         "ASSIGN CV3 T2 >V3!"},
        {"echo $a . 'b', $a xor $b;",
         "CONCAT CV0 CONST >T0; ECHO T0; BOOL_XOR CV0 CV1 >T1; ECHO T1"},
        {"$a .= 'x'; $a[0] += 1; $a[0][1] -= 2;",
         "ASSIGN_CONCAT CV0 CONST >V0!; ASSIGN_ADD CV0 CONST >V1!; OP_DATA CONST V2; "
         "FETCH_DIM_RW CV0 CONST >V3; ASSIGN_SUB V3 CONST >V4!; OP_DATA CONST V5"},
        {"$i++; ++$i; $j = $i--;",
         "POST_INC CV0 >T0; FREE T0; PRE_INC CV0 >V1!; POST_DEC CV0 >T2; ASSIGN CV1 T2 >V3!"},
        {"$a = (bool) !$b; $c = (string) ~$d; $e = +$f;",
         "BOOL_NOT CV1 >T0; CAST T0 >T1; ASSIGN CV0 T1 >V2!; BW_NOT CV3 >T3; CAST T3 >T4; "
         "ASSIGN CV2 T4 >V5!; ADD CONST CV5 >T6; ASSIGN CV4 T6 >V7!"},
        {"$a = &$b; $c = &$d[0]; $e = &f();",
         "ASSIGN_REF CV0 CV1 >V0!; FETCH_DIM_W CV3 CONST >V1; ASSIGN_REF CV2 V1 >V2!; "
         "INIT_FCALL_BY_NAME - CONST; DO_FCALL_BY_NAME >V3; ASSIGN_REF CV4 V3 >V4!"},
        {"$a[] = 1; $a['x']['y'] = $b;",
         "ASSIGN_DIM CV0 >V0!; OP_DATA CONST V1; FETCH_DIM_W CV0 CONST >V2; "
         "ASSIGN_DIM V2 CONST >V3!; OP_DATA CV1 V4"},
        /* the right side is read before the element is written */
        {"$a[0] = $a;", "FETCH_R CONST >V1; ASSIGN_DIM CV0 CONST >V0!; OP_DATA V1 V2"},
        {"$$a = 1; $b = ${'c'};",
         "FETCH_W CV0 >V0; ASSIGN V0 CONST >V1!; ASSIGN CV1 CV2 >V2!"},
        {"$a = @$b['x'];",
         "BEGIN_SILENCE >T0; FETCH_R CONST >V1; FETCH_DIM_R V1 CONST >V2; END_SILENCE T0; "
         "ASSIGN CV0 V2 >V3!"},
        {"$_GET['x']; $GLOBALS;",
         "FETCH_R CONST >V0; FETCH_DIM_R V0 CONST >V1; FREE V1; FETCH_R CONST >V2; FREE V2"},
    });
}

// Both paths of a short circuit must leave their value in the same slot, because the op after them
// reads just one: in "JMPZ_EX CV1 @2 >T0; BOOL CV2 >T0" either op may have filled T0 when op 2
// runs. The word "or" binds more loosely than =, so $s = $a is assigned first and the jump tests
// that result, V2.
TEST_F(Codegen, ShortCircuitAndConditionals)
{
    // When one branch of ?: is a call, both branches use QM_ASSIGN_VAR and write a V slot, even
    // the constant one. This holds whichever side the call is on, so the op of a first branch
    // depends on the second.
    expect_ops({
        {"$r = $a && $b; $s = $a or $b;",
         "JMPZ_EX CV1 @2 >T0; BOOL CV2 >T0; ASSIGN CV0 T0 >V1!; ASSIGN CV3 CV1 >V2; "
         "JMPNZ_EX V2 @6 >T3; BOOL CV2 >T3; FREE T3"},
        {"$r = $a && $b || $c;",
         "JMPZ_EX CV1 @2 >T0; BOOL CV2 >T0; JMPNZ_EX T0 @4 >T0; BOOL CV3 >T0; ASSIGN CV0 T0 >V1!"},
        {"$x = $a ? $b : 'c';", "JMPZ CV1 @3; QM_ASSIGN CV2 >T0; JMP @4; QM_ASSIGN CONST >T0; "
                                "ASSIGN CV0 T0 >V1!"},
        {"$x = $a ? f() : 1;",
         "JMPZ CV1 @5; INIT_FCALL_BY_NAME - CONST; DO_FCALL_BY_NAME >V0; QM_ASSIGN_VAR V0 >V1; "
         "JMP @6; QM_ASSIGN_VAR CONST >V1; ASSIGN CV0 V1 >V2!"},
        {"$x = $a ? 1 : f();",
         "JMPZ CV1 @3; QM_ASSIGN_VAR CONST >V0; JMP @6; INIT_FCALL_BY_NAME - CONST; "
         "DO_FCALL_BY_NAME >V1; QM_ASSIGN_VAR V1 >V0; ASSIGN CV0 V0 >V2!"},
        {"$y = $a ?: $b;", "JMP_SET_VAR CV1 @2 >V0; QM_ASSIGN_VAR CV2 >V0; ASSIGN CV0 V0 >V1!"},
        {"$y = 1 ?: 2;", "JMP_SET CONST @2 >T0; QM_ASSIGN CONST >T0; ASSIGN CV0 T0 >V1!"},
        {"@foo();", "BEGIN_SILENCE >T0; INIT_FCALL_BY_NAME - CONST; DO_FCALL_BY_NAME >V1!; "
                    "END_SILENCE T0"},
    });
}

// A string with variables grows in one temporary: the first op has no op1, and the later ones read
// and write the same T. A piece of one character becomes ADD_CHAR and a longer one ADD_STRING, so
// "a" and " c " in the first row differ.
TEST_F(Codegen, InterpolatedStrings)
{
    // A string without variables stays a literal even in double quotes, and joining two literals
    // is still left to a run-time CONCAT. Backticks become a call of a known function with the
    // built string as its argument.
    expect_ops({
        {"$s = \"a$b c {$d[1]} ${e}\";",
         "ADD_CHAR - CONST >T0; ADD_VAR T0 CV1 >T0; ADD_STRING T0 CONST >T0; "
         "FETCH_DIM_R CV2 CONST >V1; ADD_VAR T0 V1 >T0; ADD_CHAR T0 CONST >T0; "
         "ADD_VAR T0 CV3 >T0; ASSIGN CV0 T0 >V2!"},
        {"echo \"$a[0] $a[x] $a[$i]\";",
         "FETCH_DIM_R CV0 CONST >V0; ADD_VAR - V0 >T1; ADD_CHAR T1 CONST >T1; "
         "FETCH_DIM_R CV0 CONST >V2; ADD_VAR T1 V2 >T1; ADD_CHAR T1 CONST >T1; "
         "FETCH_DIM_R CV0 CV1 >V3; ADD_VAR T1 V3 >T1; ECHO T1"},
        /* the offset of a variable written without braces comes first */
        {"echo \"$a[$b]\"; echo \"{$c[$d]}\";",
         "FETCH_DIM_R CV1 CV0 >V0; ADD_VAR - V0 >T1; ECHO T1; FETCH_DIM_R CV2 CV3 >V2; "
         "ADD_VAR - V2 >T3; ECHO T3"},
        {"echo <<<EOT\nx $a\nEOT;\n", "ADD_STRING - CONST >T0; ADD_VAR T0 CV0 >T0; ECHO T0"},
        {"echo 'a' . \"b\\n\";", "CONCAT CONST CONST >T0; ECHO T0"},
        {"$o = `ls $d`;",
         "ADD_STRING - CONST >T0; ADD_VAR T0 CV1 >T0; SEND_VAL T0; DO_FCALL CONST >V1; "
         "ASSIGN CV0 V1 >V2!"},
    });
}

// JMPZNZ names the target for false first, then the one for true. In the first for loop, op 3 goes
// to 9, the end, or to 7, the body; op 8 jumps back to 4, the increment, and op 6 to 2, the
// condition. In a foreach, FE_RESET on an empty array and FE_FETCH at the end both jump to the
// SWITCH_FREE, so the iterated value is released either way.
TEST_F(Codegen, IfAndLoops)
{
    // In the first switch a value that matches no case goes from op 1 to 5, on to 8 and back to 6,
    // the default body. A temporary subject ends in FREE and a call's result in SWITCH_FREE, while
    // a CV needs neither. A goto that leaves a loop stays a GOTO; one outside any loop becomes a
    // plain JMP.
    expect_ops({
        {"if ($a) echo 1; else echo 2;", "JMPZ CV0 @3; ECHO CONST; JMP @4; ECHO CONST"},
        {"if ($a) { echo 1; } elseif ($b) { echo 2; }",
         "JMPZ CV0 @3; ECHO CONST; JMP @6; JMPZ CV1 @6; ECHO CONST; JMP @6"},
        {"while ($a) { if ($b) break; continue; }",
         "JMPZ CV0 @6; JMPZ CV1 @4; BRK - CONST; JMP @4; CONT - CONST; JMP @0"},
        {"do { $i++; } while ($i < 3);",
         "POST_INC CV0 >T0; FREE T0; IS_SMALLER CV0 CONST >T1; JMPNZ T1 @0"},
        {"for ($i = 0, $j = 1; $i < 3; $i++) echo $i;",
         "ASSIGN CV0 CONST >V0!; ASSIGN CV1 CONST >V1!; IS_SMALLER CV0 CONST >T2; "
         "JMPZNZ T2 @9 @7; POST_INC CV0 >T3; FREE T3; JMP @2; ECHO CV0; JMP @4"},
        {"for (;;) break;", "JMPZNZ CONST @4 @2; JMP @0; BRK - CONST; JMP @1"},
        {"foreach ($a as $v) echo $v;",
         "FE_RESET CV0 @6 >V0; FE_FETCH V0 @6 >V1; OP_DATA; ASSIGN CV1 V1 >V2!; ECHO CV1; "
         "JMP @1; SWITCH_FREE V0"},
        {"foreach ($a as $k => &$v) {}",
         "FE_RESET CV0 @6 >V0; FE_FETCH V0 @6 >V1; OP_DATA >T2; ASSIGN_REF CV2 V1; "
         "ASSIGN CV1 T2 >V3!; JMP @1; SWITCH_FREE V0"},
        {"foreach (f() as $v) {}",
         "INIT_FCALL_BY_NAME - CONST; DO_FCALL_BY_NAME >V0; FE_RESET V0 @7 >V1; "
         "FE_FETCH V1 @7 >V2; OP_DATA; ASSIGN CV0 V2 >V3!; JMP @3; SWITCH_FREE V1"},
        {"foreach (array(1) as $v) {}",
         "INIT_ARRAY CONST >T0; FE_RESET T0 @6 >V1; FE_FETCH V1 @6 >V2; OP_DATA; "
         "ASSIGN CV0 V2 >V3!; JMP @2; SWITCH_FREE V1"},
        /* an array that is only read is fetched for reading */
        {"foreach ($a['x'] as $v) {}",
         "FETCH_DIM_R CV0 CONST >V0; FE_RESET V0 @6 >V1; FE_FETCH V1 @6 >V2; OP_DATA; "
         "ASSIGN CV1 V2 >V3!; JMP @2; SWITCH_FREE V1"},
        {"foreach ($a['x'] as &$v) {}",
         "FETCH_DIM_W CV0 CONST >V0; FE_RESET V0 @6 >V1; FE_FETCH V1 @6 >V2; OP_DATA; "
         "ASSIGN_REF CV1 V2; JMP @2; SWITCH_FREE V1"},
        {"switch ($a) { case 1: echo 1; break; default: echo 2; }",
         "CASE CV0 CONST >T0; JMPZ T0 @5; ECHO CONST; BRK - CONST; JMP @6; JMP @8; ECHO CONST; "
         "JMP @9; JMP @6"},
        {"switch ($a + 1) { case 2: case 3: break; }",
         "ADD CV0 CONST >T0; CASE T0 CONST >T1; JMPZ T1 @4; JMP @6; CASE T0 CONST >T1; "
         "JMPZ T1 @8; BRK - CONST; JMP @8; FREE T0"},
        {"switch (f()) {}", "INIT_FCALL_BY_NAME - CONST; DO_FCALL_BY_NAME >V0; SWITCH_FREE V0"},
        {"a: goto a; goto b; echo 1; b:", "JMP @0; JMP @3; ECHO CONST"},
        {"while (1) { goto out; } out:", "JMPZ CONST @3; GOTO @3 CONST; JMP @0"},
    });
}

// A function known while compiling gets a single DO_FCALL, an unknown one the INIT_FCALL_BY_NAME
// and DO_FCALL_BY_NAME pair. How $b[0] is to be passed to the unknown foo is open until run time,
// hence FETCH_DIM_FUNC_ARG; for g, known to take a reference, the element is fetched for writing.
TEST_F(Codegen, Calls)
{
    // The leading NOP is left by the declaration, which is bound during compiling. Parentheses
    // make ($a) an expression, so it is sent with SEND_VAR_NO_REF instead of SEND_VAR.
    expect_ops({
        {"strlen($a); foo($a, $b[0], 1);",
         "SEND_VAR CV0; DO_FCALL CONST >V0!; INIT_FCALL_BY_NAME - CONST; SEND_VAR CV0; "
         "FETCH_DIM_FUNC_ARG CV1 CONST >V1; SEND_VAR V1; SEND_VAL CONST; DO_FCALL_BY_NAME >V2!"},
        {"$f(1); $f['x']($a);",
         "INIT_FCALL_BY_NAME - CV0; SEND_VAL CONST; DO_FCALL_BY_NAME >V0!; "
         "FETCH_DIM_R CV0 CONST >V1; INIT_FCALL_BY_NAME - V1; SEND_VAR CV1; "
         "DO_FCALL_BY_NAME >V2!"},
        {"function g(&$x) {} g($a); g($b[1]); g(h());",
         "NOP; SEND_REF CV0; DO_FCALL CONST >V0!; FETCH_DIM_W CV1 CONST >V1; SEND_REF V1; "
         "DO_FCALL CONST >V2!; INIT_FCALL_BY_NAME - CONST; DO_FCALL_BY_NAME >V3; "
         "SEND_VAR_NO_REF V3; DO_FCALL CONST >V4!"},
        {"function k($x) {} k(f()); k(($a)); k($a = 1);",
         "NOP; INIT_FCALL_BY_NAME - CONST; DO_FCALL_BY_NAME >V0; SEND_VAR_NO_REF V0; "
         "DO_FCALL CONST >V1!; SEND_VAR_NO_REF CV0; DO_FCALL CONST >V2!; "
         "ASSIGN CV0 CONST >V3; SEND_VAR_NO_REF V3; DO_FCALL CONST >V4!"},
        {"echo f()[0];", "INIT_FCALL_BY_NAME - CONST; DO_FCALL_BY_NAME >V0; "
                         "FETCH_DIM_R V0 CONST >V1; ECHO V1"},
    });
}

// list() assigns from right to left: offset 1 is fetched and stored in $d before offset 0 goes to
// $c. The slot for writing $b[] is taken before the call on the right side is compiled, which is
// why the call returns into V1 and the write uses V0.
TEST_F(Codegen, VariablesOfTheScope)
{
    // An array built on the spot is a temporary, so list() reads it with FETCH_DIM_TMP_VAR and has
    // to free it at the end. The parts of isset() are joined like &&, with T0 holding the outcome
    // on both paths.
    expect_ops({
        {"isset($a, $b['x']); empty($c); unset($d, $e[1], $$f);",
         "ISSET_ISEMPTY_VAR CV0 >T0; JMPZ_EX T0 @4 >T0; ISSET_ISEMPTY_DIM_OBJ CV1 CONST >T1; "
         "BOOL T1 >T0; FREE T0; ISSET_ISEMPTY_VAR CV2 >T2; FREE T2; UNSET_VAR CV3; "
         "UNSET_DIM CV4 CONST; UNSET_VAR CV5"},
        {"list($c, list(, $d)) = $e;",
         "FETCH_DIM_R CV2 CONST >V0; FETCH_DIM_R V0 CONST >V1; ASSIGN CV1 V1 >V2!; "
         "FETCH_DIM_R CV2 CONST >V3; ASSIGN CV0 V3 >V4!"},
        {"list($a, $b[]) = f();",
         "INIT_FCALL_BY_NAME - CONST; DO_FCALL_BY_NAME >V1; FETCH_DIM_R V1 CONST >V2; "
         "ASSIGN_DIM CV1 >V0!; OP_DATA V2 V3; FETCH_DIM_R V1 CONST >V4; ASSIGN CV0 V4 >V5!"},
        {"list($a) = array(1);",
         "INIT_ARRAY CONST >T0; FETCH_DIM_TMP_VAR T0 CONST >V1; ASSIGN CV0 V1 >V2!; FREE T0"},
        {"$this; echo $this;", "ECHO CV0"},
        {"include 'x.php'; $r = require_once $f; eval('1;');",
         "INCLUDE_OR_EVAL CONST >V0!; INCLUDE_OR_EVAL CV1 >V1; ASSIGN CV0 V1 >V2!; "
         "INCLUDE_OR_EVAL CONST >V3!"},
        {"$a = array(1, 'k' => 2, &$b); $c = array();",
         "INIT_ARRAY CONST >T0; ADD_ARRAY_ELEMENT CONST CONST >T0; ADD_ARRAY_ELEMENT CV1 >T0; "
         "ASSIGN CV0 T0 >V1!; INIT_ARRAY >T2; ASSIGN CV2 T2 >V3!"},
        {"print 'p'; exit(1); exit;", "PRINT CONST >T0; FREE T0; EXIT CONST; EXIT"},
        {"echo FOO, \\BAR, true, PHP_EOL, __LINE__;",
         "FETCH_CONSTANT - CONST >T0; ECHO T0; FETCH_CONSTANT - CONST >T1; ECHO T1; "
         "ECHO CONST; ECHO CONST; ECHO CONST"},
        {"const A = 1, B = FOO;", "DECLARE_CONST CONST CONST; DECLARE_CONST CONST CONST"},
    });
}

// A try block has no op of its own. When nothing is thrown, the JMP at op 2 skips to 8, past both
// catch blocks; the first block also ends in such a jump, while the last just runs on. The two
// blocks share CV0 because both name their variable $e.
TEST_F(Codegen, ExceptionsAndClosures)
{
    // The closure's body is an op array of its own and does not appear here; calling it through $f
    // looks like any call by a name held in a variable.
    expect_ops({
        {"try { f(); } catch (A $e) { echo 1; } catch (B $e) { echo 2; }",
         "INIT_FCALL_BY_NAME - CONST; DO_FCALL_BY_NAME >V0!; JMP @8; CATCH CONST CV0; ECHO CONST; "
         "JMP @8; CATCH CONST CV0; ECHO CONST"},
        {"try {} catch (Exception $e) {} throw $e;", "JMP @2; CATCH CONST CV0; THROW CV0"},
        {"$f = function ($a) use ($b, &$c) { return $a; }; $f(1);",
         "DECLARE_LAMBDA_FUNCTION CONST >T0; ASSIGN CV0 T0 >V1!; INIT_FCALL_BY_NAME - CV0; "
         "SEND_VAL CONST; DO_FCALL_BY_NAME >V2!"},
    });
}
