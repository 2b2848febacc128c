// The conversation panel a profile (the Assistant tab) fills in: the log of
// asks, replies, steps and cards, the suggestions, the compose box with Send
// and Stop, and the profile's side panel. Kept through useChatStorage.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { modelLabel } from '../assistant/models.js';
import { providerKey, providerModel } from '../assistant/settingsStore.js';
import { freshHistory } from '../assistant/history.js';
import { formatElapsed } from './chatFormat.js';
import { ChatGroup } from './ChatGroup.jsx';
import { groupMessages, writesOf } from './chatGroups.js';
import { nextLine } from './nextLine.js';
import { projectChatFiles } from '../project/chatFiles.js';
import { useChatStorage } from './useChatStorage.js';
import { useChatTurn } from './useChatTurn.js';

const BOX_MAX_PX = 168;
const CHIP_TITLE = 'Click to put it in the box, Shift+click to send';

function reducedMotion() {
  return typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
}

function Thinking({ startedAt }) {
  const [now, setNow] = useState(Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, []);
  return (
    <div className="chat-thinking">
      Thinking<span className="chat-thinking__dots" aria-hidden="true"><span /><span /><span /></span>
      <span className="chat-thinking__time">{formatElapsed(now - startedAt)}</span>
    </div>
  );
}

function Chips({ texts, disabled, onPick, className }) {
  return (
    <div className={className} role="group" aria-label="Suggestions">
      {texts.map((text) => (
        <button type="button" key={text} className="chat-chip" disabled={disabled} title={CHIP_TITLE}
          onClick={(event) => onPick(text, event.shiftKey)}>{text}</button>
      ))}
    </div>
  );
}

export function ChatView(props) {
  const {
    name, chatFile, settings, context, runTurn, onWrote, onSetup, demo, intro, suggestions = [], followUps = [],
    placeholder, scope, stoppedText, isDone = () => false, renderCard, renderSide, projectFiles = projectChatFiles, onRestore,
  } = props;
  const [messages, setMessages] = useState(() => (demo ? demo : []));
  const [history, setHistoryState] = useState(() => freshHistory(settings?.provider));
  const historyRef = useRef(history);
  const setHistory = useCallback((next) => { historyRef.current = next; setHistoryState(next); }, []);
  const [cards, setCards] = useState({});
  const [cardNotes, setCardNotes] = useState({});
  const [text, setText] = useState('');
  const [jump, setJump] = useState(false);
  const [thinking, setThinking] = useState(false);
  const logRef = useRef(null);
  const boxRef = useRef(null);
  const stuck = useRef(true);

  const focusBox = () => boxRef.current?.focus({ preventScroll: true });
  const turn = useChatTurn({
    settings, context, runTurn, onWrote, stoppedText, files: projectFiles,
    chat: { setMessages, historyRef, setHistory, setCards, setCardNotes }, focusBox, clearBox: () => setText(''),
    stick: () => { stuck.current = true; },
  });
  const { busy, error, startedAt } = turn;

  const restore = useCallback((saved) => {
    setMessages(saved.messages);
    setHistory(saved.history);
    setCards(saved.cards);
    setCardNotes(saved.cardNotes);
    onRestore?.(saved);
  }, [setHistory, onRestore]);
  useChatStorage({
    demo: Boolean(demo), name, chatFile, files: projectFiles, chat: { messages, history, cards, cardNotes }, busy, restore,
  });

  // Another provider starts its own history; the messages on screen stay.
  const provider = settings?.provider;
  const shownProvider = useRef(provider);
  useEffect(() => {
    if (shownProvider.current === provider) return;
    shownProvider.current = provider;
    setHistory(freshHistory(provider));
  }, [provider, setHistory]);

  const ready = Boolean(demo) || (Boolean(settings) && providerKey(settings) !== '');
  const groups = useMemo(() => groupMessages(messages), [messages]);
  const last = messages[messages.length - 1];
  const running = last?.role === 'tool' && last.status === 'running';

  useEffect(() => {
    setThinking(false);
    if (!busy) return undefined;
    const timer = setTimeout(() => setThinking(true), 500);
    return () => clearTimeout(timer);
  }, [busy, messages.length]);

  useLayoutEffect(() => {
    const log = logRef.current;
    if (log && stuck.current) log.scrollTop = log.scrollHeight;
  });

  const onScroll = () => {
    const log = logRef.current;
    const away = log.scrollHeight - log.scrollTop - log.clientHeight > 24;
    stuck.current = !away;
    setJump(away);
  };
  const toLatest = () => {
    stuck.current = true;
    logRef.current?.scrollTo({ top: logRef.current.scrollHeight, behavior: reducedMotion() ? 'auto' : 'smooth' });
  };

  const cardOf = (write) => {
    const id = write.id;
    return {
      w0: write,
      now: Object.hasOwn(cards, id) ? cards[id] : write,
      note: cardNotes[id],
      change: (next, note) => {
        setCards((map) => ({ ...map, [id]: next ?? null }));
        if (note) setCardNotes((map) => ({ ...map, [id]: note }));
        onWrote?.();
      },
    };
  };
  const allCards = groups.flatMap((group) => writesOf(group).map(cardOf));

  const lastGroup = groups[groups.length - 1];
  let chips = [];
  if (!busy && lastGroup && lastGroup.replies.length > 0) {
    const suggested = nextLine(lastGroup.replies[lastGroup.replies.length - 1].text).next;
    if (suggested.length > 0) chips = suggested;
    else if (writesOf(lastGroup).some((write) => isDone(write))) chips = followUps;
    else chips = suggestions.slice(0, 4);
  }
  const pick = (chip, send) => {
    if (send) {
      turn.send(chip);
      return;
    }
    setText(chip);
    focusBox();
  };

  const sendBox = () => turn.send(text);
  const onKeyDown = (event) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      sendBox();
    }
  };
  useLayoutEffect(() => {
    const box = boxRef.current;
    if (!box) return;
    // In a hidden tab nothing has a height: keep the box's own until shown.
    if (box.offsetParent === null) {
      box.style.height = '';
      return;
    }
    box.style.height = 'auto';
    box.style.height = `${Math.min(box.scrollHeight, BOX_MAX_PX)}px`;
    box.style.overflowY = box.scrollHeight > BOX_MAX_PX ? 'auto' : 'hidden';
  }, [text]);

  const who = ready && settings
    ? `${name} · ${modelLabel(settings.provider, providerModel(settings))}`
    : `Needs ${settings?.provider === 'openai' ? 'an OpenAI' : 'an Anthropic'} API key`;
  const sideCards = allCards.filter((card) => card.now !== null && isDone(card.now));

  return (
    <div className="chat">
      <div className="chat__main">
        <div className="chat__head">
          <button type="button" className="chat__button" disabled={messages.length === 0} title="Start a fresh conversation"
            onClick={turn.newChat}>New chat</button>
          {ready
            ? <button type="button" className="chat__button" title="Provider, key, model and name, in Settings" onClick={onSetup}>Change…</button>
            : <button type="button" className="chat__button chat__button--primary" title="Choose the provider and add your key in Settings" onClick={onSetup}>Set up…</button>}
        </div>
        <div className="chat__log" role="log" aria-live="polite" ref={logRef} onScroll={onScroll}>
          {messages.length === 0 && (
            <div className="chat__empty">
              <p>{intro}</p>
              {!ready && (
                <p>Add your API key in <button type="button" className="chat__link" onClick={onSetup}>Settings</button> and these work:</p>
              )}
              <Chips className="chat__starters" texts={suggestions} disabled={!ready} onPick={pick} />
            </div>
          )}
          {groups.map((group, i) => (
            <ChatGroup key={group.key} group={group} name={name} live={busy && i === groups.length - 1}
              cards={writesOf(group).map(cardOf)} renderCard={renderCard} />
          ))}
          {busy && thinking && !running && <Thinking startedAt={startedAt} />}
          {error && (
            <div className="chat__error" role="alert">
              <span>{error.text}</span>
              <button type="button" className="chat__button" onClick={() => turn.send(error.retry)}>Retry</button>
            </div>
          )}
        </div>
        {jump && <button type="button" className="chat__jump" aria-label="Jump to the latest message" onClick={toLatest}>↓</button>}
        {chips.length > 0 && <Chips className="chat__chips" texts={chips} disabled={!ready} onPick={pick} />}
        <form className="chat__compose" onSubmit={(event) => { event.preventDefault(); sendBox(); }}>
          <textarea ref={boxRef} rows={2} value={text} aria-label="Message" disabled={!ready}
            placeholder={ready ? placeholder?.(name) : 'Add an API key in Settings first'}
            onChange={(event) => setText(event.target.value)} onKeyDown={onKeyDown} />
          <div className="chat__foot">
            <span className="chat__scope" title={scope?.title}>◎ {scope?.label}</span>
            <span className="chat__hint">Enter to send · Shift+Enter for a new line</span>
            {busy
              ? <button type="button" className="chat__button chat__button--danger" aria-label="Stop the reply" onClick={turn.stop}>Stop</button>
              : <button type="submit" className="chat__button chat__button--primary" disabled={!ready || text.trim() === ''}>Send</button>}
          </div>
        </form>
      </div>
      {renderSide && <aside className="chat__side">{renderSide(sideCards, { ready, text: who })}</aside>}
    </div>
  );
}
