--TEST--
EXPECTF: each placeholder takes what it stands for
--FILE--
s: any text here
S:
a: first
second
A:
w:   x
i: -42 +7 13
d: 1234
x: deadBEEF
f: -1.5 .5 3. 2e10 -7.25E-3 42
c: ?
e: /path/to/file
r: abc123
percent: 100% %z %
--EXPECTF--
s: %s
S:%S
a: %a
A:%A
w:%wx
i: %i %i %i
d: %d
x: %x
f: %f %f %f %f %f %f
c: %c
e: %epath%eto%efile
r: %r[a-c]+[0-9]{3}%r
percent: 100% %z %
