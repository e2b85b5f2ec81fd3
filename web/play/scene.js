// @ts-check
// The picture of the game: two banks, the river and the boat (SVG behind), every person a real
// button named with where they stand, and the Cross button in the boat. Arrow keys move between
// the buttons of the picture.

const SVG = 'http://www.w3.org/2000/svg';

/** @typedef {'near' | 'far' | 'boat'} Place */

/**
 * What a person shows: the description's picture (one emoji or symbol) with the label beside it
 * (the history writes labels), or else the label alone.
 * @param {import('./engine.js').Person} person
 */
function face(person) {
  const span = document.createElement('span');
  span.className = 'face';
  span.setAttribute('aria-hidden', 'true');
  span.textContent = person.picture || person.label;
  if (person.picture) {
    const label = document.createElement('span');
    label.className = 'label';
    label.textContent = person.label;
    span.append(label);
  }
  return span;
}

/**
 * A picture stretched to fill its box, unseen by assistive technology: one path in an SVG.
 * @param {string} className  the SVG's class
 * @param {string} viewBox
 * @param {string} d  the path
 * @param {string} [pathClass]
 */
function stretchedPath(className, viewBox, d, pathClass) {
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('class', className);
  svg.setAttribute('aria-hidden', 'true');
  svg.setAttribute('viewBox', viewBox);
  svg.setAttribute('preserveAspectRatio', 'none');
  const path = document.createElementNS(SVG, 'path');
  path.setAttribute('d', d);
  if (pathClass) path.setAttribute('class', pathClass);
  svg.append(path);
  return svg;
}

/** The water's waves, drawn to fill the river (the banks and the water are the columns' colours). */
const backdrop = () => stretchedPath('backdrop', '0 0 300 100',
  'M40 25q10-4 20 0t20 0 20 0 20 0 20 0 20 0 20 0 20 0 20 0 20 0 20 0M40 75q10-4 20 0t20 0 20 0 20 0 20 0 20 0 20 0 20 0 20 0 20 0 20 0',
  'wave');

/** The boat's hull, behind those aboard. */
const hull = () => stretchedPath('hull', '0 0 100 40', 'M0 8H100L86 40H14Z');

export class Scene {
  /**
   * @param {HTMLElement} root  an empty element to draw in
   * @param {{step: (kind: number, place: Place) => void, cross: () => void}} on
   */
  constructor(root, on) {
    this.root = root;
    root.classList.add('scene');
    /** @param {string} name @param {string} title */
    const bank = (name, title) => {
      const section = document.createElement('section');
      section.className = `bank ${name}`;
      section.setAttribute('aria-label', title);
      const heading = document.createElement('h3');
      heading.textContent = title;
      const list = document.createElement('ul');
      list.className = 'persons';
      section.append(heading, list);
      return { section, list };
    };
    this.near = bank('near', 'Near bank');
    this.far = bank('far', 'Far bank');
    const river = document.createElement('div');
    river.className = 'river';
    this.boat = document.createElement('section');
    this.boat.className = 'boat';
    this.boat.setAttribute('aria-label', 'Boat');
    this.aboard = document.createElement('ul');
    this.aboard.className = 'persons aboard';
    this.crossButton = document.createElement('button');
    this.crossButton.type = 'button';
    this.crossButton.className = 'cross';
    this.crossButton.addEventListener('click', () => on.cross());
    this.boat.append(hull(), this.aboard, this.crossButton);
    river.append(backdrop(), this.boat);
    root.append(this.near.section, river, this.far.section);
    this.on = on;
    root.addEventListener('keydown', (event) => this.arrows(event));
  }

  /**
   * Draws the game; focus goes to a button of kind `focus.kind` at `focus.place` when asked
   * (the person just moved), else stays where it was.
   * @param {import('./game.js').Game} game
   * @param {{kind: number, place: Place} | null} focus
   */
  render(game, focus = null) {
    const persons = game.puzzle.persons;
    const side = game.position.boatFar ? 'far' : 'near';
    /** @param {HTMLUListElement} list @param {Place} place @param {(k: number) => number} count */
    const fill = (list, place, count) => {
      list.replaceChildren();
      persons.forEach((person, k) => {
        for (let i = 0; i < count(k); ++i) {
          const item = document.createElement('li');
          const button = document.createElement('button');
          button.type = 'button';
          button.className = 'person';
          button.dataset.kind = String(k);
          button.dataset.label = person.label;  // as listings write the person
          button.dataset.place = place;
          const where = place === 'boat' ? 'in the boat' : `on the ${place} bank`;
          button.setAttribute('aria-label', `${person.name}, ${where}`);
          const name = document.createElement('span');
          name.className = 'name';
          name.textContent = person.name;
          name.setAttribute('aria-hidden', 'true');
          button.append(face(person), name);
          if (place !== 'boat' && place !== side) button.setAttribute('aria-disabled', 'true');
          button.addEventListener('click', () => this.on.step(k, place));
          item.append(button);
          list.append(item);
        }
      });
    };
    fill(this.near.list, 'near', (k) => game.onBank(k, false));
    fill(this.far.list, 'far', (k) => game.onBank(k, true));
    fill(this.aboard, 'boat', (k) => game.boat[k]);
    this.boat.dataset.side = side;
    this.boat.setAttribute('aria-label', `Boat, at the ${side} bank`);
    this.crossButton.textContent = game.position.boatFar ? '\u2190 Cross' : 'Cross \u2192';
    this.crossButton.setAttribute('aria-label',
                                  `Cross to the ${game.position.boatFar ? 'near' : 'far'} bank`);
    if (focus) {
      const button = this.root.querySelector(
        `button.person[data-kind="${focus.kind}"][data-place="${focus.place}"]`);
      (button instanceof HTMLElement ? button : this.crossButton).focus();
    }
  }

  /** @param {KeyboardEvent} event */
  arrows(event) {
    const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
    if (!step || !(event.target instanceof HTMLButtonElement)) return;
    const buttons = [...this.root.querySelectorAll('button')];
    const at = buttons.indexOf(event.target);
    if (at < 0) return;
    event.preventDefault();
    buttons[(at + step + buttons.length) % buttons.length].focus();
  }
}
