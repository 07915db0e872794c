<?php
// header.php: the site's name, its menu and the user's basket.
?>
<div class="header">
  <h1><?php echo link_to(SITE_NAME, '/'); ?></h1>
  <ul class="menu">
<?php foreach ($config['menu'] as $label => $path): ?>
    <li><?php echo link_to(ucfirst($label), $path, array('class' => 'menu-' . $label)); ?></li>
<?php endforeach; ?>
  </ul>
  <p>Hello, <?php echo e($page['user']['name']); ?>:
     <?php echo $page['user']['basket']; ?> items in your basket.</p>
</div>
