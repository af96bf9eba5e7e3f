// The page: hands its elements to the calculator core (brenvix-core.wasm)
// and turns what the user does into the core's events, as the window does:
// a change of a field's text, a field entered and left, a unit picked.
// Around the core it keeps what only a browser has: the decimal separator of
// the browser's language, the settings in localStorage, the error dialog, the
// tone of a rejected ratio, and the service worker that keeps the site
// offline.
'use strict';

(function () {
  const FIELDS = ['leRatio', 'leFuelGal', 'leOilOz', 'leFuelLit', 'leOilML'];
  const ROWS = [null, 'rowFuelGal', 'rowOilOz', 'rowFuelLit', 'rowOilML'];

  // The settings as the desktop program keeps them: section "Defaults", keys
  // "Ratio" and "Measure", read by the core's ratio rules.
  const RATIO_KEY = 'Ratio';
  const MEASURE_KEY = 'Measure';

  const fields = FIELDS.map((id) => document.getElementById(id));
  const items = Array.from(document.querySelectorAll('#rgMeasure input[type=radio]'));
  const errorBox = document.getElementById('errorBox');
  const errorText = document.getElementById('errorText');
  const errorOk = document.getElementById('errorOk');
  const notice = document.getElementById('notice');

  let core = null;
  // The field whose enter handler has run and whose exit handler has not.
  let entered = -1;
  // The field that had the focus when the error dialog opened.
  let boxField = null;
  let pendingError = null;
  let audio = null;
  let storageFailed = false;

  // --- calling the core -------------------------------------------------

  function withText(text, use) {
    const size = core.lengthBytesUTF8(text) + 1;
    const pointer = core._malloc(size);
    try {
      core.stringToUTF8(text, pointer, size);
      use(pointer);
    } finally {
      core._free(pointer);
    }
  }

  // One event for the core. An error that its handler raised is shown once
  // the core has returned, so the dialog never runs inside a handler.
  function dispatch(call) {
    call();
    if (pendingError !== null) {
      const message = pendingError;
      pendingError = null;
      showError(message);
    }
  }

  // --- the error dialog -------------------------------------------------

  function showError(message) {
    boxField = document.activeElement;
    errorText.textContent = message;
    errorBox.showModal();
  }

  errorOk.addEventListener('click', () => errorBox.close());
  errorBox.addEventListener('close', () => {
    // The browser gives the focus back to the field as the dialog closes;
    // this event comes later, after a quick Tab may have moved it on. Only a
    // focus that went nowhere is put back.
    const lost = document.activeElement === null || document.activeElement === document.body;
    if (boxField && lost && typeof boxField.focus === 'function')
      boxField.focus();
    boxField = null;
  });

  // While the error dialog is open no field is entered or left. Read from
  // the dialog itself, which is closed the moment Escape or OK closes it:
  // its close event may come after the next key.
  function boxOpen() {
    return errorBox.open;
  }

  // --- the tone of a rejected ratio ---------------------------------------

  function beep() {
    try {
      if (audio === null)
        audio = new AudioContext();
      if (audio.state === 'suspended')
        audio.resume();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.type = 'sine';
      tone.frequency.value = 880;
      volume.gain.setValueAtTime(0.15, audio.currentTime);
      volume.gain.exponentialRampToValueAtTime(0.001, audio.currentTime + 0.15);
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.15);
    } catch (e) {
      // No audio output: the restored ratio shows what happened.
    }
  }

  // --- the decimal separator of the browser's language ----------------------

  function browserSeparator() {
    try {
      const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
      const decimal = parts.find((part) => part.type === 'decimal');
      return decimal ? decimal.value : '.';
    } catch (e) {
      return '.';
    }
  }

  function applySeparator() {
    withText(browserSeparator(), (pointer) => core._brenvix_set_separator(pointer));
  }

  // --- settings in localStorage -------------------------------------------

  function readSetting(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (e) {
      storageFailed = true;
      return null;
    }
  }

  function saveSettings() {
    if (core === null)
      return;
    try {
      const storage = window.localStorage;
      storage.setItem(MEASURE_KEY, String(core._brenvix_item_index()));
      storage.setItem(RATIO_KEY, String(core._brenvix_current_ratio()));
    } catch (e) {
      storageFailed = true;
    }
  }

  function showStorageNotice() {
    if (!storageFailed)
      return;
    notice.textContent =
      'This browser does not let Brenvix keep its settings: ' +
      'the ratio and the units will not be remembered.';
    notice.hidden = false;
  }

  // --- the fields' events ---------------------------------------------------

  function enter(index) {
    if (boxOpen() || entered === index)
      return;
    if (entered >= 0)
      leave(entered);
    entered = index;
    dispatch(() => core._brenvix_field_enter(index));
  }

  function leave(index) {
    entered = -1;
    dispatch(() => core._brenvix_field_exit(index));
  }

  function bindEvents() {
    fields.forEach((field, index) => {
      field.addEventListener('input', () => {
        dispatch(() => withText(field.value, (pointer) => core._brenvix_field_edited(index, pointer)));
      });
      field.addEventListener('focus', () => enter(index));
      field.addEventListener('blur', () => {
        // The page losing the focus (another tab or program, the error
        // dialog) is no exit: the field has it again when the page returns.
        if (boxOpen() || !document.hasFocus() || entered !== index)
          return;
        leave(index);
      });
    });
    items.forEach((item, index) => {
      item.addEventListener('change', () => {
        if (item.checked)
          dispatch(() => core._brenvix_measure_selected(index));
      });
    });
    // As in the window, pressing on a text, a frame or a label leaves the
    // focus where it is; only the fields and the unit items take it. In the
    // error dialog OK has the focus already: a press that moved it again
    // would leave Chromium's caret behind when the focus goes back.
    document.addEventListener('mousedown', (event) => {
      if (!event.target.closest('input, .item'))
        event.preventDefault();
    });
    document.querySelectorAll('label[for]').forEach((label) => {
      label.addEventListener('click', (event) => event.preventDefault());
    });
    window.addEventListener('languagechange', applySeparator);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden')
        saveSettings();
      else
        showStorageNotice();
    });
    window.addEventListener('pagehide', saveSettings);
    window.addEventListener('pageshow', showStorageNotice);
  }

  // --- start-up -------------------------------------------------------------

  async function start() {
    core = await createBrenvixCore({
      brenvixElements: {
        fields: fields,
        rows: ROWS.map((id) => (id ? document.getElementById(id) : null)),
        items: items,
      },
      brenvixReportError: (message) => {
        pendingError = message;
      },
      brenvixBeep: beep,
    });
    applySeparator();
    const ratio = readSetting(RATIO_KEY);
    const measure = readSetting(MEASURE_KEY);
    const withOptional = (text, use) => (text === null ? use(0) : withText(text, use));
    dispatch(() =>
      withOptional(ratio, (ratioPointer) =>
        withOptional(measure, (measurePointer) => core._brenvix_start(ratioPointer, measurePointer))));
    bindEvents();
    fields.concat(items).forEach((element) => {
      element.disabled = false;
    });
    showStorageNotice();
    // As the window does when it is first shown, the focus starts on the
    // selected unit; no field is entered.
    if (document.activeElement === null || document.activeElement === document.body) {
      const selected = items.find((item) => item.checked);
      if (selected)
        selected.focus({ preventScroll: true });
    }
    document.documentElement.dataset.ready = 'true';
  }

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(() => {
      // Served where workers are not allowed: the page works, only online.
    });
  }

  start().catch((error) => {
    notice.textContent = 'Brenvix could not start its calculator: ' + error;
    notice.hidden = false;
  });
})();
