--TEST--
Open and close tags, inline HTML, and the one newline a closing tag takes
--FILE--
Before
<?php echo "A"; ?>
After
<?php echo "B" ?>

Text
<?= "C" ?>
<?php
echo "D";
?>
<?PHP echo "E"; ?>|
<?php // a line comment ends at a closing tag ?>F
<?php # so does this one ?>G
<?php /* but a block comment does not ?> */ echo "H"; ?>
<?php echo "?> in a string"; ?>

<?php echo 'I' ?><?php echo 'J' ?><? echo 'K' ?>
End
<?php
echo "no closing tag, ";
echo "so the last newline is code";
--EXPECT--
Before
AAfter
B
Text
CDE|
F
G
H?> in a string
IJKEnd
no closing tag, so the last newline is code
