#!/bin/sh
# fake-php-embed.sh: the fake php of the runner's self-test, as php-embed.
exec "$(dirname "$0")/fake-php.sh" --embed "$@"
