--TEST--
EXPECTREGEX: the whole output matches the expression
--FILE--
Result: 3 items
line one
line two
done
--EXPECTREGEX--
Result: [0-9]+ items?\n(line [a-z]+\n)+done
