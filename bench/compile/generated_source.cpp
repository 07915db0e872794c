/*
** generated_source.cpp: the compile benchmark's script, written as copies
** of one block of code, each with its own names (every "@N" becomes the
** copy's number) so that the copies declare different functions, as the
** files of an application do.
*/
#include "generated_source.h"

#include <string.h>

// Builds a PHP script of at least a requested size by repeating one template. generate_php_source
// writes the opening tag once, then has append_copy add the template with the numbers 1, 2, 3 and
// so on until the text is long enough. The template is a raw string, so its quotes, backslashes
// and dollar signs reach the script unchanged. Each named function in it needs @N in its name,
// because PHP refuses to declare the same function twice.
static const char block[] = R"PHP(
function unit_@N_format($items, $prefix = 'item', $limit = 25)
{
    $out = array();
    $count = 0;
    foreach ($items as $key => $value) {
        if ($count >= $limit) {
            break;
        } elseif (is_array($value)) {
            $out[] = $prefix . '-' . $key . ': ' . implode(', ', $value);
        } else {
            $out[] = "$prefix-{$key}: " . strtoupper((string) $value);
        }
        $count++;
    }
    return implode("\n", $out);
}

function unit_@N_score($n, &$log)
{
    $total = 0;
    $i = 0;
    while ($i < $n) {
        switch ($i % 4) {
            case 0:
                $total += $i * @N;
                break;
            case 1:
                $total -= $i >> 1;
                break;
            default:
                $total = $total > 1000 ? $total % 1000 : $total + 3;
        }
        $i++;
    }
    $log[] = sprintf('score %d of unit @N: %d', $n, $total);
    return $total;
}

function unit_@N_safe($callback, $args)
{
    try {
        return call_user_func_array($callback, $args);
    } catch (InvalidArgumentException $e) {
        return 'invalid argument';
    } catch (Exception $e) {
        return false;
    }
}

function unit_@N_where($rows, $field, $value)
{
    static $queries = 0;
    $queries++;
    $found = array();
    foreach ($rows as $id => $row) {
        if (isset($row[$field]) && $row[$field] == $value) {
            $found[$id] = $row;
        }
    }
    return array('query' => $queries, 'rows' => $found);
}

function unit_@N_describe($rows, $table = 'unit_@N')
{
    $count = count($rows);
    $first = $count ? reset($rows) : null;
    return <<<TEXT
Table $table holds $count rows,
the first one named {$first['name']} (limit {$GLOBALS['unit_@N_config']['limits']['max']}).
TEXT;
}

function unit_@N_walk($tree, $depth = 0)
{
    $lines = array();
    foreach ($tree as $name => $children) {
        $lines[] = str_repeat('  ', $depth) . $name;
        if (is_array($children) && $depth < 8) {
            $lines = array_merge($lines, unit_@N_walk($children, $depth + 1));
        }
    }
    return $lines;
}

$unit_@N_config = array(
    'name' => 'unit @N',
    'enabled' => true,
    'limits' => array('min' => 0, 'max' => @N, 'step' => 0.5),
    'tags' => array('alpha', 'beta', "gamma-@N"),
    'routes' => array(
        '/unit/@N' => array('GET', 'POST'),
        '/unit/@N/edit' => array('GET'),
    ),
);
if (!empty($unit_@N_config['enabled']) && $unit_@N_config['limits']['max'] > 10) {
    $unit_@N_config['label'] = "Unit #@N: " . $unit_@N_config['name'];
} else {
    $unit_@N_config['label'] = null;
}
$unit_@N_scale = function ($x) use ($unit_@N_config) {
    return $x * $unit_@N_config['limits']['step'] + $unit_@N_config['limits']['max'];
};
)PHP";

// Copies the template piece by piece, the text before a marker and then the number, until strstr
// finds no further marker. With number 12, "unit_@N_score" comes out as "unit_12_score".
static void append_copy(std::string &out, unsigned number)
{
    const std::string name = std::to_string(number);
    const char *p = block;
    const char *mark;
    while ((mark = strstr(p, "@N")) != NULL) {
        out.append(p, mark - p);
        out += name;
        // Steps over the two characters of the marker, so the search resumes in template text not
        // yet copied.
        p = mark + 2;
    }
    out += p;
}

std::string generate_php_source(size_t min_bytes)
{
    std::string out = "<?php\n// generated for the compile benchmark\n";
    // Room for the requested size plus the copy that crosses it; the second block length covers
    // numbers longer than the marker they replace.
    out.reserve(min_bytes + sizeof(block) * 2);
    // The size is tested before each copy, so no copy is ever cut short and the result may pass
    // min_bytes by part of one. The 45-byte header alone satisfies a min_bytes of 45 or less.
    for (unsigned number = 1; out.size() < min_bytes; number++) {
        append_copy(out, number);
    }
    return out;
}
