<?php
// layout.php: the page around the partial views.
?>
<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title><?php echo e($page['title']), ' - ', SITE_NAME; ?></title>
</head>
<body>
<?php include $base . '/views/header.php'; ?>
<div class="main">
<?php include $base . '/views/sidebar.php'; ?>
<?php include $base . '/views/list.php'; ?>
</div>
<?php include $base . '/views/footer.php'; ?>
</body>
</html>
