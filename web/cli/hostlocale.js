// WebAssembly's C library knows only the C locale. The companion takes the
// user's decimal separator as the native program does, from LC_ALL,
// LC_NUMERIC or LANG through the C library's locale data, here by asking
// the system's `locale` program with the same environment.
Module['localeDecimalSeparator'] = function () {
  try {
    var out = require('child_process').execFileSync('/usr/bin/locale', ['-k', 'decimal_point'], {
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    var match = /^decimal_point="(.*)"$/m.exec(out);
    return match ? match[1] : '.';
  } catch (e) {
    return '.';
  }
};
