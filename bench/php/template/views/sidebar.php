<?php
// sidebar.php: the categories with their item counts.
?>
<ul class="categories">
<?php foreach ($page['categories'] as $category => $count) { ?>
  <li><?php echo link_to(strtoupper($category), '/catalogue/' . $category); ?> (<?php echo $count; ?>)</li>
<?php } ?>
</ul>
