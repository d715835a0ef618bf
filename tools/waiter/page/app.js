// The waiters' page: tables, a table's check and the menu. Every change goes to the server's
// API; what other devices change arrives over the WebSocket.
'use strict';

const $ = (id) => document.getElementById(id);
const state = {
  user: null, rights: {}, tables: [], menu: null, group: 0,
  table: 0, view: null, clockOffset: 0, socket: null, retry: null, extrasLine: 0,
};

function el(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = text;
  return e;
}

let toastTimer = null;
function toast(text, bad) {
  const t = $('toast');
  t.textContent = String(text).replace(/\r/g, '\n');
  t.classList.toggle('bad', !!bad);
  t.hidden = false;
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => { t.hidden = true; }, bad ? 4000 : 2000);
}

function show(view) {
  for (const v of ['login', 'tables', 'check']) $(v).hidden = v !== view;
}

async function api(method, path, body) {
  const init = { method, credentials: 'same-origin', headers: {} };
  if (method === 'POST') {
    init.headers['Content-Type'] = 'application/json';
    init.body = JSON.stringify(body || {});
  }
  let res;
  try {
    res = await fetch('/api/' + path, init);
  } catch (e) {
    throw new Error('Sunucuya ulaşılamıyor.');
  }
  let data = null;
  try { data = await res.json(); } catch (e) { data = null; }
  if (res.status === 401 && path !== 'login') {
    loggedOut(data && data.error);
    throw new Error(data && data.error ? data.error : 'Lütfen giriş yapınız.');
  }
  if (!res.ok) throw new Error(data && data.error ? data.error : 'Beklenmeyen bir hata oluştu.');
  return data;
}

// Runs a request the waiter started; a refusal is shown, and the check shows the database's state.
async function act(fn) {
  try {
    return await fn();
  } catch (e) {
    toast(e.message, true);
    if (state.table) refreshCheck();
    return null;
  }
}

// ------------------------------------------------------------------ login

async function start() {
  try {
    const s = await api('GET', 'session');
    await loggedIn(s);
  } catch (e) {
    show('login');
  }
}

async function loggedIn(s) {
  state.user = s.user;
  state.rights = s.rights || {};
  state.clockOffset = s.now - Date.now();
  $('userName').textContent = s.user;
  $('password').value = '';
  $('loginError').textContent = '';
  connect();
  state.menu = await api('GET', 'menu');
  if (!state.group && state.menu.groups.length) state.group = state.menu.groups[0].id;
  renderTables(await api('GET', 'tables'));
  show('tables');
}

function loggedOut(message) {
  state.user = null;
  state.table = 0;
  if (state.socket) { state.socket.onclose = null; state.socket.close(); state.socket = null; }
  clearTimeout(state.retry);
  $('loginError').textContent = message || '';
  show('login');
}

$('loginForm').addEventListener('submit', async (ev) => {
  ev.preventDefault();
  const button = $('btn_Giris');
  button.disabled = true;
  try {
    const s = await api('POST', 'login', { user: $('user').value, password: $('password').value });
    await loggedIn(s);
  } catch (e) {
    $('password').value = '';
    $('loginError').textContent = e.message.replace(/\r/g, '\n');
  } finally {
    button.disabled = false;
  }
});

$('btn_Cikis').addEventListener('click', async () => {
  try { await api('POST', 'logout'); } catch (e) { /* the session is gone either way */ }
  loggedOut('');
});

// ------------------------------------------------------------------ pushes

function connect() {
  if (state.socket) return;
  const ws = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/ws');
  state.socket = ws;
  ws.onopen = () => {
    $('link').classList.add('on');
    if (state.table) ws.send(JSON.stringify({ watch: state.table }));
    if (state.table) refreshCheck();  // what changed while we were away
  };
  ws.onmessage = (ev) => {
    const m = JSON.parse(ev.data);
    if (m.type === 'tables') {
      if (m.now) state.clockOffset = m.now - Date.now();
      renderTables(m.tables);
    } else if (m.type === 'check') {
      if (m.table && m.table.id === state.table) renderCheck(m);
    } else if (m.type === 'bye') {
      loggedOut(m.message);
    }
  };
  ws.onclose = () => {
    $('link').classList.remove('on');
    state.socket = null;
    if (state.user) state.retry = setTimeout(connect, 1000);
  };
}

function watch(masaId) {
  if (state.socket && state.socket.readyState === WebSocket.OPEN)
    state.socket.send(JSON.stringify({ watch: masaId }));
}

// ------------------------------------------------------------------ tables

function minutes(openedAt) {
  const m = Math.max(0, Math.round((Date.now() + state.clockOffset - openedAt) / 60000));
  return m.toLocaleString('tr-TR') + 'dk.';
}

function renderTables(tables) {
  state.tables = tables;
  const grid = $('tableGrid');
  grid.replaceChildren();
  for (const t of tables) {
    const b = el('button', 'table');
    b.type = 'button';
    b.dataset.tableId = t.id;
    b.dataset.state = t.state;
    b.dataset.ready = t.ready ? '1' : '0';
    b.style.background = t.colour;
    b.style.color = t.textColour;
    b.append(el('span', 'name', t.name));
    if (t.state === 2) {
      b.append(el('span', 'sum', t.totalText));
      if (t.openedAt) b.append(el('span', 'mins', minutes(t.openedAt)));
      if (t.ready) b.append(el('span', 'ready', 'Hazır'));
    }
    b.addEventListener('click', () => openTable(t.id));
    grid.append(b);
  }
  if (state.table) {
    const t = tables.find((x) => x.id === state.table);
    if (t) $('checkTable').textContent = t.name;
  }
}

setInterval(() => { if (!$('tables').hidden) renderTables(state.tables); }, 20000);

// ------------------------------------------------------------------ a table's check

async function openTable(id) {
  state.table = id;
  const t = state.tables.find((x) => x.id === id);
  $('checkTable').textContent = t ? t.name : '';
  $('lines').replaceChildren();
  $('checkTotal').textContent = '';
  renderMenu();
  show('check');
  watch(id);
  const view = await act(() => api('GET', 'tables/' + id));
  if (view) renderCheck(view);
}

async function refreshCheck() {
  if (!state.table) return;
  try {
    renderCheck(await api('GET', 'tables/' + state.table));
  } catch (e) { /* shown when the waiter acts */ }
}

$('btn_Masalar').addEventListener('click', async () => {
  state.table = 0;
  state.view = null;
  watch(0);
  show('tables');
  const tables = await act(() => api('GET', 'tables'));
  if (tables) renderTables(tables);
});

function renderCheck(view) {
  if (!view || !view.table || view.table.id !== state.table) return;
  state.view = view;
  $('checkTable').textContent = view.table.name + (view.table.ready ? ' · Hazır' : '');
  $('checkTotal').textContent = view.check ? view.totalText : '';
  $('noCheck').hidden = !!view.check;
  const list = $('lines');
  list.replaceChildren();
  for (const l of view.lines) {
    const li = el('li', 'line');
    li.dataset.sn = l.sn;
    li.append(el('span', 'qty', l.quantityText), el('span', 'name', l.name), el('span', 'amount', l.amountText));
    if (l.remark) li.append(el('span', 'remark', l.remark));
    if (l.toSend > 0 && l.toSend !== l.quantity) li.append(el('span', 'send', 'Mutfağa: ' + l.toSend.toLocaleString('tr-TR')));
    const ops = el('div', 'ops');
    const op = (text, cls, fn) => {
      const b = el('button', cls, text);
      b.type = 'button';
      b.dataset.op = text;
      b.addEventListener('click', fn);
      ops.append(b);
    };
    op('-1', '', () => lineOp(l.sn, 'minus'));
    op('+1', '', () => lineOp(l.sn, 'plus'));
    op('Ek Menü', '', () => openExtras(l));
    if (state.rights.hareketIptal) op('İptal', 'danger', () => cancelLine(l));
    li.append(ops);
    list.append(li);
  }
}

async function lineOp(sn, op, body) {
  const view = await act(() => api('POST', `tables/${state.table}/lines/${sn}/${op}`, body));
  if (view) renderCheck(view);
  return view;
}

function cancelLine(line) {
  if (!confirm('Adisyon hareket iptal edilecek! Onaylıyor musunuz?')) return;
  lineOp(line.sn, 'cancel');
}

$('btn_Mutfak').addEventListener('click', async () => {
  const view = await act(() => api('POST', `tables/${state.table}/kitchen`));
  if (view) {
    renderCheck(view);
    toast(view.sent > 0 ? 'Mutfak fişi gönderildi.' : 'Mutfağa gidecek yeni ürün yok.');
  }
});

$('btn_Hesap').addEventListener('click', async () => {
  const view = await act(() => api('POST', `tables/${state.table}/receipt`));
  if (view) {
    renderCheck(view);
    toast('Hesap fişi yazdırıldı.');
  }
});

// ------------------------------------------------------------------ menu

function renderMenu() {
  // "Garson seçimi zorunlu": who serves is chosen once on this phone and kept
  const pick = $('waiterPick');
  pick.hidden = !(state.menu && state.menu.waiterRequired);
  if (!pick.hidden) {
    const select = $('loo_Garson');
    const kept = localStorage.getItem('garson') || '';
    select.replaceChildren(el('option', '', ''));
    for (const name of state.menu.waiters) {
      const o = el('option', '', name);
      o.value = name;
      select.append(o);
    }
    select.value = state.menu.waiters.includes(kept) ? kept : '';
    select.onchange = () => localStorage.setItem('garson', select.value);
  }
  const groups = $('groups');
  groups.replaceChildren();
  if (!state.menu) return;
  for (const g of state.menu.groups) {
    const b = el('button', g.id === state.group ? 'on' : '', g.name);
    b.type = 'button';
    b.dataset.groupId = g.id;
    b.addEventListener('click', () => { state.group = g.id; renderMenu(); });
    groups.append(b);
  }
  const products = $('products');
  products.replaceChildren();
  const group = state.menu.groups.find((g) => g.id === state.group);
  if (!group) return;
  for (const p of group.products) {
    const b = el('button');
    b.type = 'button';
    b.dataset.productId = p.id;
    b.append(el('span', 'pname', p.name), el('span', 'price', p.priceText));
    b.addEventListener('click', () => addProduct(p));
    products.append(b);
  }
}

async function addProduct(p) {
  const body = { product: p.id };
  if (state.menu.waiterRequired) {
    body.waiter = $('loo_Garson').value;
    if (!body.waiter) { toast('Lütfen garson seçiniz!', true); return; }
  }
  const view = await act(() => api('POST', `tables/${state.table}/add`, body));
  if (!view) return;
  renderCheck(view);
  if (view.added && view.added.extras) {
    const line = view.lines.find((l) => l.sn === view.added.sn);
    if (line) openExtras(line);
  }
}

// ------------------------------------------------------------------ extras (the ticks are this phone's own)

function openExtras(line) {
  state.extrasLine = line.sn;
  $('extrasTitle').textContent = 'Ek Menü: ' + line.name;
  const list = $('extrasList');
  list.replaceChildren();
  for (const x of (state.menu ? state.menu.extras : [])) {
    const label = el('label');
    const box = el('input');
    box.type = 'checkbox';
    box.value = x.sn;
    label.append(box, el('span', '', x.text));
    list.append(label);
  }
  $('extras').showModal();
}

async function remark(kind) {
  const ticked = [...$('extrasList').querySelectorAll('input:checked')].map((b) => Number(b.value));
  $('extras').close();
  await lineOp(state.extrasLine, 'remark', { kind, extras: ticked });
}

$('btn_Var').addEventListener('click', () => remark('var'));
$('btn_Yok').addEventListener('click', () => remark('yok'));
$('btn_Tumu').addEventListener('click', () => remark('tumu'));
$('btn_EkTemizle').addEventListener('click', () => remark('temizle'));
$('btn_EkKapat').addEventListener('click', () => $('extras').close());

start();
