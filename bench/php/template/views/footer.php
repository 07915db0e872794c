<?php
// footer.php: the links at the foot of every page.
?>
<div class="footer">
<?php
$links = array();
foreach ($config['footer_links'] as $label => $path) {
    $links[] = link_to($label, $path);
}
echo implode(' | ', $links), "\n";
?>
  <p>&copy; <?php echo SITE_NAME; ?></p>
</div>
