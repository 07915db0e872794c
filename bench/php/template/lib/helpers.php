<?php
// helpers.php: the small functions views call for escaping, links,
// prices and attribute lists.

function e($text)
{
    return htmlspecialchars($text, ENT_QUOTES, 'UTF-8');
}

function url($path, $query = array())
{
    $url = SITE_URL . $path;
    if ($query) {
        $pairs = array();
        foreach ($query as $key => $value) {
            $pairs[] = $key . '=' . urlencode($value);
        }
        $url .= '?' . implode('&', $pairs);
    }
    return $url;
}

function price($cents)
{
    return number_format($cents / 100, 2, ',', '.') . ' ' . CURRENCY;
}

function attributes($attrs)
{
    $out = '';
    foreach ($attrs as $name => $value) {
        $out .= ' ' . $name . '="' . e($value) . '"';
    }
    return $out;
}

function link_to($label, $path, $attrs = array())
{
    $attrs['href'] = url($path);
    return '<a' . attributes($attrs) . '>' . e($label) . '</a>';
}
