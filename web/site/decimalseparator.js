// The decimal separator of a language as the browser's number format writes
// it; "." where the browser has no number format for the language. The page
// runs it in a worker (separator.js) once it has started, and on its own
// thread only when a conversion needs the separator before the worker has
// answered: the browser's first number format costs tens of milliseconds
// (it gathers every locale it knows), which on a phone would hold up the
// page just as the user reaches for a field.
function decimalSeparatorOf(language) {
  try {
    const parts = new Intl.NumberFormat(language).formatToParts(1.5);
    const decimal = parts.find((part) => part.type === 'decimal');
    if (decimal)
      return decimal.value;
  } catch (e) {
    // No number format for this language: "." as everywhere else.
  }
  return '.';
}
