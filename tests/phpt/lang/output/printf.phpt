--TEST--
printf and sprintf conversions, flags, padding, argument numbers; number_format
--FILE--
<?php
printf("[%d] [%s] [%5d] [%-5d] [%05d] [%+d] [%+d]\n", 42, "str", 42, 42, 42, 42, -42);
printf("[%x] [%X] [%o] [%b] [%c] [%%] [%u]\n", 255, 255, 8, 5, 65, -1);
printf("[%f] [%.2f] [%10.3f] [%-10.1f] [%e] [%.2e] [%F]\n", 1.5, 3.14159, 3.14159, 2.26, 1234.5, 0.000123, 1.5);
printf("[%s] [%10s] [%-10s] [%'*10s] [%.3s] [%'010d]\n", true, "right", "left", "pad", "truncate", 42);
printf("[%2\$s %1\$s] [%1\$s again]\n", "world", "hello");
printf("[%d] [%d] [%s] [%.1f] [%d]\n", "12abc", 3.99, 1.0, "2.26", -0.5);
$len = printf("counted\n");
var_dump($len);
echo sprintf("%05.1f|%5s|%-5s|", 9.96, "ab", "cd"), "\n";
echo sprintf("%'.10d|%-'x10d|%-10s|", 42, 42, "ab"), "\n";
var_dump(sprintf("%d %d", 1));
echo vsprintf("%s-%s", array("v", "s")), "\n";
echo number_format(1234567.891), " ", number_format(1234567.891, 2), " ", number_format(1234.5678, 2, ',', '.'), "\n";
echo number_format(0.5), " ", number_format(-1234.567, 1), " ", number_format(1000), " ", number_format(0.129, 2), "\n";
--EXPECTF--
[42] [str] [   42] [42   ] [00042] [+42] [-42]
[ff] [FF] [10] [101] [A] [%] [4294967295]
[1.500000] [3.14] [     3.142] [2.3       ] [1.234500e+3] [1.23e-4] [1.500000]
[1] [     right] [left      ] [*******pad] [tru] [0000000042]
[hello world] [world again]
[12] [3] [1] [2.3] [0]
counted
int(8)
010.0|   ab|cd   |
........42|42xxxxxxxx|ab        |

Warning: sprintf(): Too few arguments in %s on line 12
bool(false)
v-s
1,234,568 1,234,567.89 1.234,57
1 -1,234.6 1,000 0.13
