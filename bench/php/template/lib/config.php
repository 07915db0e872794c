<?php
// config.php: the site's settings, as a request reads them first.
define('SITE_NAME', 'Spindle Shop');
define('SITE_URL', 'http://shop.example');
define('CURRENCY', 'EUR');

$config = array(
    'per_row' => 4,
    'menu' => array(
        'home' => '/',
        'catalogue' => '/catalogue',
        'basket' => '/basket',
        'account' => '/account',
    ),
    'footer_links' => array('About' => '/about', 'Terms' => '/terms', 'Contact' => '/contact'),
);
