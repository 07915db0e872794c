<?php
// list.php: the items, a table row of cells per few items.
$per_row = $config['per_row'];
?>
<table class="items">
<?php foreach (array_chunk($page['items'], $per_row) as $row): ?>
  <tr>
<?php foreach ($row as $item): ?>
    <td class="<?php echo $item['stock'] ? 'in-stock' : 'sold-out'; ?>">
      <h2><?php echo link_to($item['name'], '/item/' . $item['id']); ?></h2>
      <p class="price"><?php echo price($item['price']); ?></p>
      <p class="tags"><?php echo e(implode(', ', $item['tags'])); ?></p>
<?php if ($item['stock'] > 0): ?>
      <p><?php echo sprintf('%d left', $item['stock']); ?></p>
<?php else: ?>
      <p>Sold out</p>
<?php endif; ?>
      <a href="<?php echo url('/basket/add', array('id' => $item['id'], 'from' => 'list')); ?>">Add</a>
    </td>
<?php endforeach; ?>
  </tr>
<?php endforeach; ?>
</table>
