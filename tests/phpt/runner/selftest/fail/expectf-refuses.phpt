--TEST--
EXPECTF: placeholders refuse what they do not stand for
--FILE--
d: -5
s:
c: ab
x: 12g
i: 1.5
f: e5
w: -x
e: a\b
r: abcd
tail: exact, and more
--EXPECTF--
d: %d
s:%s
c: %c
x: %x
i: %i
f: %f
w:%wx
e: a%eb
r: %r[a-c]+%r
tail: exact
