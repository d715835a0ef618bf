// A station's kitchen display: the open tickets as cards in the order sent, coloured as they wait;
// "Hazır" bumps a card, "Geri Al" recalls the last bumped one. Other screens' changes arrive over
// the WebSocket.
'use strict';

const $ = (id) => document.getElementById(id);
const state = { user: null, stations: [], station: null, tickets: [], clockOffset: 0, socket: null, retry: null };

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
  toastTimer = setTimeout(() => { t.hidden = true; }, 3000);
}

async function api(method, path, body) {
  const init = { method, credentials: 'same-origin', headers: {} };
  if (method === 'POST') {
    init.headers['Content-Type'] = 'application/json';
    init.body = JSON.stringify(body || {});
  }
  let res;
  try { res = await fetch('/api/' + path, init); } catch (e) { throw new Error('Sunucuya ulaşılamıyor.'); }
  let data = null;
  try { data = await res.json(); } catch (e) { data = null; }
  if (res.status === 401 && path !== 'login') { loggedOut(data && data.error); }
  if (!res.ok) throw new Error(data && data.error ? data.error : 'Beklenmeyen bir hata oluştu.');
  return data;
}

function show(view) {
  $('login').hidden = view !== 'login';
  $('display').hidden = view !== 'display';
}

async function start() {
  try {
    await loggedIn(await api('GET', 'session'));
  } catch (e) {
    show('login');
  }
}

async function loggedIn(s) {
  state.user = s.user;
  state.clockOffset = s.now - Date.now();
  $('password').value = '';
  $('loginError').textContent = '';
  const r = await api('GET', 'stations');
  state.stations = r.stations;
  const pick = $('stationPick');
  pick.replaceChildren();
  if (state.stations.length > 1) {
    for (const st of state.stations) {
      const b = el('button', 'plain', st.name);
      b.type = 'button';
      b.dataset.stationId = st.id;
      b.addEventListener('click', () => choose(st));
      pick.append(b);
    }
  }
  show('display');
  if (!state.stations.length) {
    $('stationName').textContent = '';
    $('empty').textContent = 'Ekranı olan istasyon tanımlı değil';
    return;
  }
  const kept = Number(localStorage.getItem('istasyon'));
  await choose(state.stations.find((x) => x.id === kept) || state.stations[0]);
}

function loggedOut(message) {
  state.user = null;
  if (state.socket) { state.socket.onclose = null; state.socket.close(); state.socket = null; }
  clearTimeout(state.retry);
  $('loginError').textContent = message || '';
  show('login');
}

async function choose(station) {
  state.station = station;
  localStorage.setItem('istasyon', station.id);
  $('stationName').textContent = station.name;
  connect();
  if (state.socket && state.socket.readyState === WebSocket.OPEN) state.socket.send(JSON.stringify({ station: station.id }));
  render(await api('GET', 'stations/' + station.id));
}

$('loginForm').addEventListener('submit', async (ev) => {
  ev.preventDefault();
  try {
    await loggedIn(await api('POST', 'login', { user: $('user').value, password: $('password').value }));
  } catch (e) {
    $('password').value = '';
    $('loginError').textContent = e.message;
  }
});

$('btn_Cikis').addEventListener('click', async () => {
  try { await api('POST', 'logout'); } catch (e) { /* gone either way */ }
  loggedOut('');
});

$('btn_GeriAl').addEventListener('click', async () => {
  try { render(await api('POST', `stations/${state.station.id}/recall`)); } catch (e) { toast(e.message, true); }
});

function connect() {
  if (state.socket) return;
  const ws = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/ws');
  state.socket = ws;
  ws.onopen = async () => {
    $('link').classList.add('on');
    if (state.station) {
      ws.send(JSON.stringify({ station: state.station.id }));
      try { render(await api('GET', 'stations/' + state.station.id)); } catch (e) { /* told on the next tap */ }
    }
  };
  ws.onmessage = (ev) => {
    const m = JSON.parse(ev.data);
    if (m.type === 'tickets') render(m);
    else if (m.type === 'bye') loggedOut(m.message);
  };
  ws.onclose = () => {
    $('link').classList.remove('on');
    state.socket = null;
    if (state.user) state.retry = setTimeout(connect, 1000);
  };
}

function minutes(sentAt) {
  return Math.max(0, Math.floor((Date.now() + state.clockOffset - sentAt) / 60000));
}

function render(view) {
  if (!view || !view.station || !state.station || view.station.id !== state.station.id) return;
  if (view.now) state.clockOffset = view.now - Date.now();
  state.station = view.station;
  state.tickets = view.tickets;
  paint();
}

function paint() {
  const cards = $('cards');
  cards.replaceChildren();
  $('empty').hidden = state.tickets.length > 0;
  const { warn, late } = state.station;
  for (const t of state.tickets) {
    const m = minutes(t.sentAt);
    const card = el('article', 'card');
    card.dataset.ticketId = t.id;
    if (late > 0 && m >= late) card.classList.add('late');
    else if (warn > 0 && m >= warn) card.classList.add('warn');
    const head = el('header');
    head.append(el('span', 'tname', t.table), el('span', 'mins', m + ' dk.'));
    card.append(head, el('div', 'who', t.waiter));
    const list = el('ul');
    for (const l of t.lines) {
      const li = el('li', l.cancelled ? 'cancelled' : '');
      li.append(el('span', 'item', l.text));
      if (l.cancelled) li.append(el('span', 'flag', 'İPTAL'));
      if (l.remark) li.append(el('div', 'remark', l.remark));
      list.append(li);
    }
    const done = el('button', 'done', 'Hazır');
    done.type = 'button';
    done.addEventListener('click', async () => {
      try { render(await api('POST', `stations/${state.station.id}/tickets/${t.id}/bump`)); } catch (e) { toast(e.message, true); }
    });
    card.append(list, done);
    cards.append(card);
  }
}

setInterval(() => { if (state.station) paint(); }, 15000);

start();
