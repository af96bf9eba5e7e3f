// The page: hands its elements to the calculator core (brenvix-core.wasm)
// and turns what the user does into the core's events, as the window does:
// a change of a field's text, a field entered and left, a unit picked.
// Around the core it keeps what only a browser has: the decimal separator of
// the browser's language, the settings in localStorage, the error dialog, the
// tone of a rejected ratio, and the service worker that keeps the site
// offline.
//
// The site ships this script in one file with the core: the core's loader
// (createBrenvixCore), then the core's code as base64 (brenvixCoreWasm),
// then this script. One request brings everything, and the core compiles
// and starts in the same task that runs this script, with nothing awaited.
(function () {
  'use strict';

  const FIELDS = ['leRatio', 'leFuelGal', 'leOilOz', 'leFuelLit', 'leOilML'];
  const ROWS = [null, 'rowFuelGal', 'rowOilOz', 'rowFuelLit', 'rowOilML'];

  // The settings as the desktop program keeps them: section "Defaults", keys
  // "Ratio" and "Measure", read by the core's ratio rules.
  const RATIO_KEY = 'Ratio';
  const MEASURE_KEY = 'Measure';
  // Not a setting: the browser's decimal separator for its language, as
  // "<language> <separator>", kept so that a return visit starts at once.
  const SEPARATOR_KEY = 'brenvix-separator';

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

  // The browser's number format for its language. The first one a page makes
  // costs tens of milliseconds (the browser gathers every locale it knows),
  // so the answer is also kept per language for the next visit.
  function browserSeparator() {
    let separator = '.';
    try {
      const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
      const decimal = parts.find((part) => part.type === 'decimal');
      if (decimal)
        separator = decimal.value;
    } catch (e) {
      // No number format for this language: "." as everywhere else.
    }
    try {
      window.localStorage.setItem(SEPARATOR_KEY, navigator.language + ' ' + separator);
    } catch (e) {
      // Only a cache: the next visit asks the browser again.
    }
    return separator;
  }

  // The separator kept from an earlier visit in the same language, or null.
  function keptSeparator() {
    try {
      const kept = window.localStorage.getItem(SEPARATOR_KEY);
      const language = navigator.language + ' ';
      if (kept !== null && kept.startsWith(language) && kept.length === language.length + 1)
        return kept.slice(language.length);
    } catch (e) {
      // No storage: ask the browser.
    }
    return null;
  }

  function setSeparator(separator) {
    withText(separator, (pointer) => core._brenvix_set_separator(pointer));
  }

  function applySeparator() {
    setSeparator(browserSeparator());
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

  // The core's code, compiled and instantiated at once: it is small, and a
  // compile on the browser's background threads can wait long for a core on
  // a busy machine.
  function instantiateCore(imports, receiveInstance) {
    let bytes;
    if (typeof Uint8Array.fromBase64 === 'function') {
      bytes = Uint8Array.fromBase64(brenvixCoreWasm);
    } else {
      const text = atob(brenvixCoreWasm);
      bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i)
        bytes[i] = text.charCodeAt(i);
    }
    const module = new WebAssembly.Module(bytes);
    const instance = new WebAssembly.Instance(module, imports);
    receiveInstance(instance, module);
    return instance.exports;
  }

  async function start() {
    const ratio = readSetting(RATIO_KEY);
    const measure = readSetting(MEASURE_KEY);
    const kept = keptSeparator();
    const separator = kept === null ? browserSeparator() : kept;
    // The loader reports a failed instantiation only to the console: keep
    // the error to show it.
    let instantiateError = null;
    const ready = createBrenvixCore({
      instantiateWasm: (imports, receiveInstance) => {
        try {
          return instantiateCore(imports, receiveInstance);
        } catch (error) {
          instantiateError = error;
          throw error;
        }
      },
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
    if (instantiateError !== null)
      throw instantiateError;
    core = await ready;
    setSeparator(separator);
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
    // A separator from an earlier visit is checked against the browser's
    // once the page is idle; a changed one applies from then on.
    if (kept !== null) {
      whenIdle(() => {
        const current = browserSeparator();
        if (current !== kept)
          setSeparator(current);
      });
    }
  }

  function whenIdle(task) {
    if (typeof requestIdleCallback === 'function')
      requestIdleCallback(task, { timeout: 1000 });
    else
      setTimeout(task, 200);
  }

  // The service worker fetches the whole site again into its cache: only
  // after the page has loaded, so that it never competes with the page.
  function registerWorker() {
    if (!('serviceWorker' in navigator))
      return;
    navigator.serviceWorker.register('sw.js').catch(() => {
      // Served where workers are not allowed: the page works, only online.
    });
  }

  start().catch((error) => {
    notice.textContent = 'Brenvix could not start its calculator: ' + error;
    notice.hidden = false;
  });
  if (document.readyState === 'complete')
    registerWorker();
  else
    window.addEventListener('load', registerWorker, { once: true });
})();
