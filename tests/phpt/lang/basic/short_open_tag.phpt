--TEST--
short_open_tag=0 leaves <? as text; <?= works whatever the setting
--INI--
short_open_tag=0
--FILE--
<? echo "not code"; ?>
<?= "short echo" ?>

<?php echo "done";
--EXPECT--
<? echo "not code"; ?>
short echo
done
